#pragma once
// One block of the block-stack game. It hangs on the machine, falls when released, lands on the top
// of the tower (stacked) or bounces off it and falls out of view, and scrolls down with the tower.
// Positions are anchored positions in canvas units, y up; a falling block lives under the stack area.

#include <memory>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/fields.h"
#include "engine/ui_elements.h"
#include "foundation/random.h"

namespace vantrel {
class CTweenChainer;
}

namespace quenfold::blockstack {

class BlockFaceController;
class BlockMachine;
class BlockStackGameController;

class Block : public engine::Behaviour {
  QF_BEHAVIOUR(Block)

 public:
  enum AnimState : int { kResting = 0, kFalling = 1, kScrolling = 2, kBouncing = 3 };

  static constexpr float m_grav = 30.0f;         // taken off the vertical speed once per frame
  static constexpr float m_minDistance = 85.0f;  // how far off-centre a block may land and still stack

  Block();
  ~Block() override;

  void Reflect(engine::Fields& f) override;

  void InitBlock(BlockStackGameController& controller, int index);
  void Reset();
  void SetPos(float x, float y);
  void ShowBlock();
  void UpdateBlock(float dt);
  void ToMachine(BlockMachine& machine, float canvasHeight);
  void OnRelease(engine::Node& stackPlace, engine::RectTransform& topBlock);
  void SetAnimState(int state);
  int GetAnimState() const { return m_animState; }
  void MovingUp(int idx);
  bool IsOutOfBottom() const;

  int Index() const { return m_index; }

  // Authored.
  engine::Ref<BlockFaceController> m_blockFace;
  engine::Ref<engine::Image> m_content;
  std::vector<std::string> m_sprite;  // the block pictures, one drawn at random each time it is shown

 private:
  void UpdateFalling(float dt);

  BlockStackGameController* m_controller = nullptr;
  int m_index = -1;
  int m_animState = kResting;
  float m_speedX = 0.0f;
  float m_speedY = 0.0f;
  float m_speedR = 0.0f;
  float m_bottomBorder = 0.0f;
  bool m_isBounceRight = false;
  engine::RectTransform* m_rectTopBlock = nullptr;  // the tower's top when released; blocks outlive the game
  std::unique_ptr<vantrel::CTweenChainer> m_tweener;
  vantrel::Random m_rand;
};

}  // namespace quenfold::blockstack
