#pragma once
// The behaviour every scene carries once: it finds the scene's controllers on the authored nodes,
// initialises and starts them when the scene starts, and updates them every frame.

#include <vector>

#include "core/scene_controller.h"
#include "engine/behaviour.h"
#include "engine/fields.h"

namespace vantrel {

class SceneStarter : public engine::Behaviour, public ISceneStarter {
  QF_BEHAVIOUR(SceneStarter)

 public:
  void Reflect(engine::Fields& f) override;

  VantrelEngine* Engine() const override { return m_engine; }

 protected:
  void Start() override;
  void Update(float dt) override;
  const std::vector<ISceneController*>& Controllers() const override { return m_controllers; }

 private:
  // Authored: the nodes that carry this scene's controllers ("@path").
  std::vector<engine::NodeRef> m_sceneControllerObjs;
  // The controllers found on those nodes, each once, in the order they were first found. Filled once
  // at scene start and never changed afterwards, so the per-frame walk cannot see it change.
  std::vector<ISceneController*> m_controllers;
  VantrelEngine* m_engine = nullptr;
};

}  // namespace vantrel
