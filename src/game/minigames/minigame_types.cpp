#include "game/minigames/minigame_types.h"

#include "engine/type_registry.h"
#include "game/minigames/bird.h"
#include "game/minigames/bird_game_controller.h"
#include "game/minigames/bird_tap.h"
#include "game/minigames/block.h"
#include "game/minigames/block_face_controller.h"
#include "game/minigames/block_machine.h"
#include "game/minigames/block_stack_game_controller.h"
#include "game/minigames/block_stack_tap.h"
#include "game/minigames/obstacle.h"
#include "game/minigames/obstacle_controller.h"

namespace quenfold {

void RegisterMinigameTypes(engine::TypeRegistry& registry) {
  // The block-stack game. The block and its faces are registered so that copies of the template
  // keep them.
  registry.Register<blockstack::BlockStackGameController>();
  registry.Register<blockstack::BlockMachine>();
  registry.Register<blockstack::Block>();
  registry.Register<blockstack::BlockFaceController>();
  registry.Register<blockstack::BlockStackTap>();
  // The bird game. The obstacle is registered so that copies of the template keep it.
  registry.Register<bird::BirdGameController>();
  registry.Register<bird::Bird>();
  registry.Register<bird::ObstacleController>();
  registry.Register<bird::Obstacle>();
  registry.Register<bird::BirdTap>();
}

}  // namespace quenfold
