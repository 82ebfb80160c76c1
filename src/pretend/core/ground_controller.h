#pragma once
// Lets dropped objects fall until they rest on a surface. A drop hands the object's gravityable to
// this controller; each frame a falling object moves down and asks the surfaces whether it touches
// one, and from the frame after the first touch on it is asked whether it has come to rest.

#include <vector>

#include "pretend/core/i_component_controller.h"

namespace vantrel::pretend {

class IGameController;
class IGravityable;
class IGroundable;

class PtdGroundController final : public IComponentController {
 public:
  explicit PtdGroundController(IGameController& controller);

  void BeginInteraction(PtdObject*) override {}
  // The object's first gravityable starts to fall; the object is busy until it lands.
  void ProcessInteraction(PtdObject* obj) override;
  // Keeps every surface.
  void RetainComponent(IComponent* comp) override;
  // Another controller took comp's object over (a collision was found, it respawned): its fall
  // stops at once.
  void OnProcessedComponent(IComponent* comp) override;
  void OnComponentDestroyed(IComponent* comp) override;
  void OnObjectDestroyed(PtdObject*) override {}
  void UpdateController(float dt) override;
  void OnStartGame() override {}
  void OnExitGame() override {}

  const std::vector<IGroundable*>& Groundables() const { return m_groundables; }
  // Outside a pass no entry is null.
  const std::vector<IGravityable*>& Gravityables() const { return m_gravityables; }

 private:
  void RemoveGravityable(IGravityable* gravityable);

  std::vector<IGroundable*> m_groundables;  // every surface of the scene, in registration order
  // Dropped objects not yet taken over by another controller, in the order they were first dropped.
  // Falling code and the reports it causes may drop further objects or remove one while the pass
  // runs, so the pass is index-based over the entries present when it began and a removal during it
  // only clears the entry; the cleared entries are dropped after the pass.
  std::vector<IGravityable*> m_gravityables;
  bool m_isUpdating = false;
  IGameController* m_controller;
};

}  // namespace vantrel::pretend
