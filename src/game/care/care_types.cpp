#include "game/care/care_types.h"

#include "engine/type_registry.h"
#include "game/care/bath_body_soap.h"
#include "game/care/bath_body_soap_controller.h"
#include "game/care/bath_bubble.h"
#include "game/care/bath_bubble_controller.h"
#include "game/care/bath_idle_hint.h"
#include "game/care/bath_soap_alpha_controller.h"
#include "game/care/bath_spray_reach.h"
#include "game/care/bath_spray_rinse.h"
#include "game/care/hand_switcher.h"
#include "game/care/idle_blink.h"
#include "game/care/idle_drift.h"
#include "game/care/idle_sway.h"
#include "game/care/minigame_panel.h"
#include "game/care/random_event_list.h"
#include "game/care/random_number.h"
#include "game/care/stop_all_sfx.h"
#include "game/care/tweens_controller.h"

namespace quenfold {

void RegisterCareTypes(engine::TypeRegistry& registry) {
  // The bath. The patch and bubble behaviours are registered so that copies of their templates keep
  // them.
  registry.Register<BathBodySoap>();
  registry.Register<BathBodySoapController>();
  registry.Register<BathBubble>();
  registry.Register<BathBubbleController>();
  registry.Register<BathSoapAlphaController>();
  registry.Register<BathSprayRinse>();
  registry.Register<BathSprayReach>();
  registry.Register<BathIdleHint>();
  // Idle life: small movements of a still scene.
  registry.Register<IdleSway>();
  registry.Register<IdleBlink>();
  registry.Register<IdleDrift>();
  // Helpers of every care scene.
  registry.Register<HandSwitcher>();
  registry.Register<RandomEventList>();
  registry.Register<RandomNumber>();
  registry.Register<StopAllSfx>();
  registry.Register<TweensController>();
  registry.Register<MinigamePanel>();
}

}  // namespace quenfold
