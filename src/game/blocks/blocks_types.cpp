/*
 * Hands the blocks behaviour classes to the engine's type registry in a single call, made with the
 * registry the caller owns.
 */
#include "game/blocks/blocks_types.h"

#include "engine/type_registry.h"
#include "game/blocks/blocks_crown_anim.h"
#include "game/blocks/blocks_game_controller.h"
#include "game/blocks/blocks_grid.h"
#include "game/blocks/blocks_grid_item.h"
#include "game/blocks/blocks_persister.h"
#include "game/blocks/blocks_select.h"
#include "game/blocks/blocks_select_item.h"
#include "game/blocks/blocks_select_rotator.h"
#include "game/blocks/ui_button.h"

namespace quenfold {

// Each class is named as a template argument, so its full header is included above. A new blocks
// behaviour that scenes or templates carry needs its own line here.
void RegisterBlocksTypes(engine::TypeRegistry& registry) {
  // The cell, piece and crown behaviours are registered so that copies of their templates keep them.
  registry.Register<blocks::BlocksGameController>();
  registry.Register<blocks::BlocksGrid>();
  registry.Register<blocks::BlocksGridItem>();
  registry.Register<blocks::BlocksSelect>();
  registry.Register<blocks::BlocksSelectItem>();
  registry.Register<blocks::BlocksSelectRotator>();
  registry.Register<blocks::BlocksCrownAnim>();
  registry.Register<blocks::BlocksPersister>();
  registry.Register<blocks::UIButton>();
}

}  // namespace quenfold
