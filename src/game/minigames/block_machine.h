#pragma once
// The swinging carrier at the top of the block-stack game. It moves from side to side, turning 150
// units beyond each edge of the canvas, and asks for a new block at a turn when it carries none, so
// a new block always arrives off screen. A tap opens its claw ("tw_release").

#include <memory>

#include "engine/behaviour.h"
#include "engine/fields.h"

namespace vantrel {
class CTweenChainer;
}

namespace quenfold::blockstack {

class BlockStackGameController;

class BlockMachine : public engine::Behaviour {
  QF_BEHAVIOUR(BlockMachine)

 public:
  static constexpr float m_speedConst = 300.0f;
  // How close to a turning point the machine counts as off screen for a tap.
  static constexpr float kOffScreenMargin = 120.0f;

  BlockMachine();
  ~BlockMachine() override;

  void Reflect(engine::Fields& f) override;

  void InitMachine(BlockStackGameController& controller);
  void InitMachineMaxMovement(float canvasWidth);
  void UpdateMachine(float dt);
  void OnTap();
  void AddBlock(int blockIndex) { m_blockCarried = blockIndex; }
  int BlockCarried() const { return m_blockCarried; }
  void RequestNewBlock();
  bool IsOnScreen() const;

  float MaxMovement() const { return m_maxMovement; }
  float Speed() const { return m_speed; }
  bool IsPlayingTween() const { return m_isPlayingTween; }

  // Authored.
  engine::NodeRef m_blockPlace;  // the carried block hangs under this node

 private:
  BlockStackGameController* m_controller = nullptr;
  float m_maxMovement = 0.0f;
  float m_speed = 0.0f;
  bool m_isPlayingTween = false;
  int m_blockCarried = -1;
  std::unique_ptr<vantrel::CTweenChainer> m_tweener;
};

}  // namespace quenfold::blockstack
