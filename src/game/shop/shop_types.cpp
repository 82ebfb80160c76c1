/*
 * Hands the shop's behaviour classes to the type registry in one call; a further shop behaviour
 * needs its header included above and a Register line below.
 */
#include "game/shop/shop_types.h"

#include "engine/type_registry.h"
#include "game/shop/shop_bg_move.h"
#include "game/shop/shop_cash_register_controller.h"
#include "game/shop/shop_confetti.h"
#include "game/shop/shop_confetti_controller.h"
#include "game/shop/shop_move_to_range.h"
#include "game/shop/shop_next_scene_controller.h"
#include "game/shop/shop_panel_back_key.h"
#include "game/shop/shop_screen_auto_scroll.h"
#include "game/shop/shop_timer_end_game.h"

namespace quenfold {

void RegisterShopTypes(engine::TypeRegistry& registry) {
  registry.Register<ShopBGMove>();
  registry.Register<ShopCashRegisterController>();
  registry.Register<ShopConfettiController>();
  // Registered so that copies of the confetti template keep it.
  registry.Register<ShopConfetti>();
  registry.Register<ShopMoveToRange>();
  registry.Register<ShopNextSceneController>();
  // The nested TimerStartEv needs no line of its own, as it is a plain member that the component
  // reflects as a field.
  registry.Register<ShopTimerEndGame>();
  registry.Register<ShopPanelBackKey>();
  registry.Register<ShopScreenAutoScroll>();
}

}  // namespace quenfold
