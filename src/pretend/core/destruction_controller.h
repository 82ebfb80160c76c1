#pragma once
// Brings destroyed objects back. A destroyed object that is not busy is first reinitialised (every
// component returns to its authored state), then its respawnable plays its return frame by frame
// until it reports that it is done; then the object is whole again.

#include <vector>

#include "pretend/core/i_component_controller.h"

namespace vantrel::pretend {

class IGameController;
class IRespawnable;

class PtdDestructionController final : public IComponentController {
 public:
  explicit PtdDestructionController(IGameController& gameController);

  void BeginInteraction(PtdObject*) override {}
  void ProcessInteraction(PtdObject*) override {}
  // Keeps every respawnable.
  void RetainComponent(IComponent* comp) override;
  void OnProcessedComponent(IComponent*) override {}
  void OnComponentDestroyed(IComponent* comp) override;
  void OnObjectDestroyed(PtdObject*) override {}
  void UpdateController(float dt) override;
  void OnStartGame() override {}
  void OnExitGame() override {}

  // A respawnable with its component role, resolved once at registration so the frame casts nothing.
  struct Destroyable {
    IRespawnable* m_respawnable = nullptr;
    IComponent* m_component = nullptr;  // never null
  };
  const std::vector<Destroyable>& Destroyables() const { return m_destroyables; }

 private:
  // Every respawnable of the scene, in registration order. Filled at object init only and left only
  // by destroyed components (never during the walk), so the per-frame walk needs no guard.
  std::vector<Destroyable> m_destroyables;
  IGameController* m_gameController;
};

}  // namespace vantrel::pretend
