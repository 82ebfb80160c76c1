#pragma once
// The per-scene controller contract, and the scene starter as the controllers see it. The two are
// one concept: a controller is always handed the starter that drives it.

#include <vector>

namespace vantrel {

class ISceneController;
class VantrelEngine;

class ISceneStarter {
 public:
  virtual ~ISceneStarter() = default;

  // The live engine (taken when the scene started; null only if no engine exists).
  virtual VantrelEngine* Engine() const = 0;

  // The first controller of the scene, in the order they were found, that is a T; null when none is.
  template <class T>
  T* GetController() const {
    for (ISceneController* c : Controllers())
      if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
  }

 protected:
  virtual const std::vector<ISceneController*>& Controllers() const = 0;
};

class ISceneController {
 public:
  virtual ~ISceneController() = default;

  // Once when the scene starts, before any controller is started: fetch systems and persisters here.
  virtual void InitSceneController(ISceneStarter& sceneStarter) = 0;
  // Once, after every controller of the scene has been initialised.
  virtual void StartSceneController(ISceneStarter& sceneStarter) = 0;
  // Every frame, with the frame delta time in seconds.
  virtual void UpdateSceneController(float dt) = 0;
};

}  // namespace vantrel
