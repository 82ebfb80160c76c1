/*
 * Makes a gesture handler on its own node and passes each tap it reports to the controller's
 * OnTap; the controller is captured by reference, so it must outlive the connection.
 */
#include "game/minigames/block_stack_tap.h"

#include "engine/node.h"
#include "game/minigames/block_stack_game_controller.h"
#include "ui/gesture_handler.h"

namespace quenfold::blockstack {

BlockStackTap::BlockStackTap() = default;
BlockStackTap::~BlockStackTap() = default;

void BlockStackTap::InitTapArea(BlockStackGameController& controller) {
  m_tapHandler = std::make_unique<vantrel::CGestureHandler>(*node());
  m_tapHandler->SetTappable();
  m_tapConnection = m_tapHandler->OnTapListeners.Connect([&controller](engine::Vec2) { controller.OnTap(); });
}

}  // namespace quenfold::blockstack
