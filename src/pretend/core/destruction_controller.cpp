/*
 * Runs the return of destroyed objects as a small state machine spread over frames. On a destroyed
 * object, HasRespawned being false means the return has not begun; true means Respawn is called
 * each frame until it reports the end. Both flags are then cleared, and the game controller is
 * told.
 */
#include "pretend/core/destruction_controller.h"

#include <algorithm>

#include "pretend/core/component_interfaces.h"
#include "pretend/core/i_game_controller.h"
#include "pretend/core/ptd_object.h"

namespace vantrel::pretend {

PtdDestructionController::PtdDestructionController(IGameController& gameController)
    : m_gameController(&gameController) {}

void PtdDestructionController::RetainComponent(IComponent* comp) {
  auto* respawnable = dynamic_cast<IRespawnable*>(comp);
  if (!respawnable) return;
  const bool known =
      std::any_of(m_destroyables.begin(), m_destroyables.end(),
                  [respawnable](const Destroyable& d) { return d.m_respawnable == respawnable; });
  if (!known) m_destroyables.push_back({respawnable, comp});
}

void PtdDestructionController::OnComponentDestroyed(IComponent* comp) {
  std::erase_if(m_destroyables, [comp](const Destroyable& d) { return d.m_component == comp; });
}

void PtdDestructionController::UpdateController(float dt) {
  for (const Destroyable& destroyable : m_destroyables) {
    IRespawnable* respawnable = destroyable.m_respawnable;
    IComponent* comp = destroyable.m_component;
    PtdObject* obj = comp->Owner();
    // A busy object is passed over, so a return that has already begun pauses while its owner is
    // in action.
    if (!obj || obj->IsInAction() || !obj->IsDestroyed()) continue;
    if (!respawnable->HasRespawned()) {
      respawnable->SetHasRespawned(true);
      // The list is fixed after set-up, so Reinit reactions cannot change it under the walk.
      for (IComponent* c : obj->ComponentSystem().Components) c->Reinit();
      continue;  // the return itself starts next frame
    }
    if (respawnable->Respawn(dt)) continue;  // still on its way back
    // Cleared so that the next destruction starts with the Reinit step again instead of going
    // straight to Respawn.
    respawnable->SetHasRespawned(false);
    obj->SetIsDestroyed(false);
    m_gameController->OnComponentProcessed(this, comp);
  }
}

}  // namespace vantrel::pretend
