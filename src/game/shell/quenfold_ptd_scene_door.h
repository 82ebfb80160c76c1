#pragma once
// A door of the scene map. When its scene starts it asks the pretend-play system whether the scene it
// leads to can be opened, and shows its open look or its closed look: a place still being built
// stands there as a shut door instead of leaving a gap in the map. What a tap does is authored beside
// it (a tappable and a scene navigator); the game controller refuses to go through a closed door.

#include <string>

#include "core/scene_controller.h"
#include "engine/behaviour.h"
#include "engine/fields.h"

namespace quenfold::pretend {

class QuenfoldPtdSceneDoor : public engine::Behaviour, public vantrel::ISceneController {
  QF_BEHAVIOUR(QuenfoldPtdSceneDoor)

 public:
  void Reflect(engine::Fields& f) override;

  void InitSceneController(vantrel::ISceneStarter&) override {}
  void StartSceneController(vantrel::ISceneStarter& sceneStarter) override;
  void UpdateSceneController(float) override {}

  // Shows exactly one of the two looks (either may be left out).
  void ShowOpen(bool open);
  bool IsOpen() const { return m_isOpen; }

  // --- authored ---
  std::string m_sceneName;
  engine::NodeRef m_openLook;
  engine::NodeRef m_closedLook;

 private:
  bool m_isOpen = true;
};

}  // namespace quenfold::pretend
