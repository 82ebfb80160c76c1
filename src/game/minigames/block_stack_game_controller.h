#pragma once
// The block-stack mini-game: a one-minute tapping game. The machine swings a block across the top of
// the screen; a tap drops it; a block landing on the tower's top is stacked and scores 10, one too far
// off-centre bounces off. Each stacked block scrolls the tower down so its top stays in view. At 0 s
// the score panel shows the score and the game stops.
//
// The 40 blocks are made at start: the authored template is block 0 (the tower's base), the others
// copies of it under this component's node. Nothing of the game is saved.

#include <memory>
#include <optional>
#include <vector>

#include "engine/fields.h"
#include "engine/ui_elements.h"
#include "foundation/timer.h"
#include "pretend/core/component_interfaces.h"
#include "pretend/core/ptd_component_active.h"

namespace vantrel {
class CTweenChainer;
class SfxManager;
}  // namespace vantrel

namespace quenfold {
class MinigamePanel;
}

namespace quenfold::blockstack {

class Block;
class BlockMachine;
class BlockStackTap;

class BlockStackGameController : public vantrel::pretend::PtdComponentActive,
                                 public vantrel::pretend::IUpdateableComponent {
  QF_BEHAVIOUR(BlockStackGameController)

 public:
  static constexpr int m_maxBlock = 40;
  static constexpr int m_gameCountdown = 60;
  static constexpr float m_bgHeight = 1136.0f;

  BlockStackGameController();
  ~BlockStackGameController() override;

  void Reflect(engine::Fields& f) override;
  void InitComponent(vantrel::ISceneStarter& sceneStarter,
                     vantrel::pretend::IGameController& gameController) override;
  void UpdateComponent(float dt) override;

  void OnTap();
  void OnStackDone(int blockIndex);
  void OnBlockBounce();
  void OnAnimatedMachine();
  void AddBlockToMachine();
  void MachineRequestBlock() { AddBlockToMachine(); }
  // The first block in list order that is hidden, or -1 when all are in use.
  int GetNextBlock() const;
  void MovingUp();
  void CheckBGPosition(engine::Node* bg);
  void SetScore(int score);
  void SetTimer(int timer);

  int Score() const { return m_score; }
  int TimeLeft() const { return m_timer; }
  bool IsGameOver() const { return m_isGameOver; }
  int TopBlock() const { return m_topBlock; }
  const std::vector<int>& BlocksStacked() const { return m_blocksStacked; }
  const std::vector<Block*>& Blocks() const { return m_blocks; }
  BlockMachine* Machine() const { return m_machine.get(); }

  // Authored.
  engine::NodeRef m_blockTemplate;  // the first block, also the template of the others
  engine::Ref<BlockStackTap> m_tapArea;
  engine::Ref<BlockMachine> m_machine;
  engine::Ref<MinigamePanel> m_panel;
  engine::NodeRef m_blockStackArea;  // falling and stacked blocks live under this node
  engine::NodeRef m_bg1;
  engine::NodeRef m_bg2;
  // Further scenery that scrolls with the tower (the ground under it): their "tw_moveup" plays with
  // the tiles'.
  std::vector<engine::NodeRef> m_sceneryNodes;
  engine::Ref<engine::Text> m_scoreText;
  engine::Ref<engine::Text> m_timerText;

 private:
  void CreateBlocks();
  void PlaySfx(const char* name);

  // Made once at start; never changes afterwards.
  std::vector<Block*> m_blocks;
  std::vector<int> m_blocksStacked;
  int m_topBlock = 0;
  int m_score = 0;
  int m_timer = m_gameCountdown;
  std::optional<vantrel::Timer> m_timerCountdown;
  bool m_isMovingUp = false;
  bool m_isGameOver = false;
  float m_canvasWidth = -1.0f;
  float m_canvasHeight = -1.0f;
  std::unique_ptr<vantrel::CTweenChainer> m_tweener;
  vantrel::SfxManager* m_sfxManager = nullptr;
};

}  // namespace quenfold::blockstack
