/*
 * Swings the node from side to side by reversing m_speed at each end, and keeps the index of the
 * carried block, -1 for none. A tap forgets that block, so the following turn asks the controller
 * for a new one, whose index is set through AddBlock.
 */
#include "game/minigames/block_machine.h"

#include "engine/node.h"
#include "engine/rect_transform.h"
#include "game/minigames/block_stack_game_controller.h"
#include "tween/tween_chainer.h"

namespace quenfold::blockstack {

BlockMachine::BlockMachine() = default;
BlockMachine::~BlockMachine() = default;

void BlockMachine::Reflect(engine::Fields& f) {
  f.Field("m_blockPlace", m_blockPlace);
}

void BlockMachine::InitMachine(BlockStackGameController& controller) {
  m_controller = &controller;
  m_tweener = std::make_unique<vantrel::CTweenChainer>(vantrel::TweenerType::Simultaneous);
  m_tweener->Add(node(), true);
  m_blockCarried = -1;
  m_isPlayingTween = false;
}

// A canvas 640 wide turns the machine at x -470 and 470; it starts at the left end moving right.
void BlockMachine::InitMachineMaxMovement(float canvasWidth) {
  m_maxMovement = canvasWidth / 2.0f + 150.0f;
  rect().anchoredPosition.x = -m_maxMovement;
  m_speed = m_speedConst;
}

void BlockMachine::UpdateMachine(float dt) {
  float& x = rect().anchoredPosition.x;
  x += m_speed * dt;
  if (m_tweener) m_tweener->Update(dt);
  // Testing the direction as well keeps a machine that has overshot from turning again on its way
  // back.
  const bool turnRight = m_speed > 0.0f && x >= m_maxMovement;
  const bool turnLeft = m_speed < 0.0f && x <= -m_maxMovement;
  if (!turnRight && !turnLeft) return;
  m_speed = -m_speed;
  if (m_blockCarried < 0) RequestNewBlock();
}

void BlockMachine::RequestNewBlock() {
  if (m_controller) m_controller->MachineRequestBlock();
}

void BlockMachine::OnTap() {
  if (m_isPlayingTween) return;
  m_isPlayingTween = true;
  if (!m_tweener || !m_tweener->PlayExistingTween("tw_release", [this] { m_isPlayingTween = false; }))
    m_isPlayingTween = false;
  m_blockCarried = -1;
  if (m_controller) m_controller->OnAnimatedMachine();
}

// With turning points at -470 and 470, this holds while x lies between -350 and 350.
bool BlockMachine::IsOnScreen() const {
  const float x = rect().anchoredPosition.x;
  return x < m_maxMovement - kOffScreenMargin && x > kOffScreenMargin - m_maxMovement;
}

}  // namespace quenfold::blockstack
