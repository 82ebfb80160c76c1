/*
 * Keeps a pool of blocks and passes them between the machine and the tower. The machine asks for
 * one at a turn; a tap releases it towards the current top block; the landing comes back as
 * OnStackDone, which scores, makes it the new top and scrolls the tower through MovingUp. Blocks
 * are referred to by their index in m_blocks, and a block is free while its node is inactive.
 * UpdateComponent drives the tweens, the machine, the blocks and the clock until m_isGameOver is
 * set.
 */
#include "game/minigames/block_stack_game_controller.h"

#include <cmath>
#include <string>

#include "audio/sfx_manager.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/rect_transform.h"
#include "engine/world.h"
#include "game/care/minigame_panel.h"
#include "game/minigames/block.h"
#include "game/minigames/block_machine.h"
#include "game/minigames/block_stack_tap.h"
#include "pretend/components/sfx_manager_ext.h"
#include "tween/tween_chainer.h"

namespace quenfold::blockstack {

using vantrel::pretend::PtdComponentActive;

BlockStackGameController::BlockStackGameController() = default;
BlockStackGameController::~BlockStackGameController() = default;

void BlockStackGameController::Reflect(engine::Fields& f) {
  PtdComponentActive::Reflect(f);
  f.Field("m_blockTemplate", m_blockTemplate);
  f.Field("m_tapArea", m_tapArea);
  f.Field("m_machine", m_machine);
  f.Field("m_panel", m_panel);
  f.Field("m_blockStackArea", m_blockStackArea);
  f.Field("m_bg1", m_bg1);
  f.Field("m_bg2", m_bg2);
  f.Field("m_sceneryNodes", m_sceneryNodes);
  f.Field("m_scoreText", m_scoreText);
  f.Field("m_timerText", m_timerText);
}

void BlockStackGameController::InitComponent(vantrel::ISceneStarter& sceneStarter,
                                             vantrel::pretend::IGameController& gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  m_sfxManager = vantrel::pretend::SfxManagerExt::FromEngine();
  // The scroll plays this node's own tweens and the scenery's: the two background tiles and the
  // further scenery nodes carry their own "tw_moveup". Not the children's: the blocks scroll
  // themselves.
  m_tweener = std::make_unique<vantrel::CTweenChainer>(vantrel::TweenerType::Simultaneous);
  m_tweener->Add(node(), false);
  if (m_bg1) m_tweener->Add(m_bg1.get(), false);
  if (m_bg2) m_tweener->Add(m_bg2.get(), false);
  for (const engine::NodeRef& scenery : m_sceneryNodes)
    if (scenery) m_tweener->Add(scenery.get(), false);
  if (BlockStackTap* tap = m_tapArea.get()) tap->InitTapArea(*this);
  m_isMovingUp = false;
  m_canvasWidth = m_canvasHeight = -1.0f;

  CreateBlocks();
  if (BlockMachine* machine = m_machine.get()) machine->InitMachine(*this);

  // Block 0 is the tower's base: it is shown at once without scoring, and the first released block
  // falls towards it.
  m_topBlock = 0;
  m_blocksStacked.clear();
  if (!m_blocks.empty()) {
    m_blocks[0]->SetPos(0.0f, 0.0f);
    m_blocks[0]->ShowBlock();
    m_blocksStacked.push_back(0);
  }
  SetScore(0);
  SetTimer(m_gameCountdown);
  m_isGameOver = false;
  m_timerCountdown.emplace(1.0f);
}

void BlockStackGameController::CreateBlocks() {
  m_blocks.clear();
  engine::Node* templ = m_blockTemplate.get();
  if (!templ || !templ->GetBehaviour<Block>()) {
    engine::Log::Warning("BlockStackGameController on " + node()->Path() +
                         " has no block template with a Block");
    // m_blocks stays empty here; InitComponent and OnTap check for that, so the clock and the
    // machine still run without blocks.
    return;
  }
  engine::Node* area = m_blockStackArea ? m_blockStackArea.get() : node();
  templ->SetParent(area, true);
  m_blocks.reserve(m_maxBlock);
  for (int i = 0; i < m_maxBlock; ++i) {
    engine::Node* copy = i == 0 ? templ : world()->Instantiate(*templ, node());
    // Stopping here rather than skipping keeps a block's index equal to its place in m_blocks.
    if (!copy) break;  // Instantiate has logged why
    if (i > 0) copy->SetName("Block" + std::to_string(i));
    Block* block = copy->GetBehaviour<Block>();
    block->InitBlock(*this, i);
    m_blocks.push_back(block);
  }
}

void BlockStackGameController::UpdateComponent(float dt) {
  if (m_isGameOver) return;
  if (m_tweener) m_tweener->Update(dt);
  BlockMachine* machine = m_machine.get();
  if (machine) machine->UpdateMachine(dt);
  // A landing inside this loop calls OnStackDone, which grows m_blocksStacked but must leave
  // m_blocks alone, as the loop runs over it.
  for (Block* block : m_blocks) block->UpdateBlock(dt);

  if (m_canvasWidth < 0.0f) {
    m_canvasWidth = rect().Width();
    m_canvasHeight = rect().Height();
    if (machine) machine->InitMachineMaxMovement(m_canvasWidth);
    // The first block is hung here instead of at a turn; ToMachine needs m_canvasHeight, so the
    // canvas must be measured first.
    AddBlockToMachine();
  }

  if (m_timerCountdown && !m_timerCountdown->UpdateTimer(dt)) {
    SetTimer(m_timer - 1);
    if (m_timer <= 0) {
      if (MinigamePanel* panel = m_panel.get()) panel->Show(std::to_string(m_score));
      // Ends the updates, so a block still in the air stops there and no longer scores.
      m_isGameOver = true;
    }
    m_timerCountdown.emplace(1.0f);
  }
}

void BlockStackGameController::OnTap() {
  BlockMachine* machine = m_machine.get();
  if (m_isGameOver || !machine || !machine->IsOnScreen()) return;
  // Read before machine->OnTap, which can set it to -1. With no carried block the release is
  // skipped, but the tap still reaches the machine and can open its claw.
  const int carried = machine->BlockCarried();
  if (carried >= 0 && carried < static_cast<int>(m_blocks.size()) &&
      m_topBlock < static_cast<int>(m_blocks.size())) {
    engine::Node* area = m_blockStackArea ? m_blockStackArea.get() : node();
    m_blocks[static_cast<size_t>(carried)]->OnRelease(*area,
                                                      m_blocks[static_cast<size_t>(m_topBlock)]->rect());
  }
  machine->OnTap();
}

void BlockStackGameController::OnStackDone(int blockIndex) {
  PlaySfx("stack");
  SetScore(m_score + 10);
  m_topBlock = blockIndex;
  // Added before MovingUp, so the new block scrolls with the rest of the tower.
  m_blocksStacked.push_back(blockIndex);
  MovingUp();
}

void BlockStackGameController::OnBlockBounce() {
  PlaySfx("bounce");
}

void BlockStackGameController::OnAnimatedMachine() {
  PlaySfx("fall");
}

void BlockStackGameController::AddBlockToMachine() {
  BlockMachine* machine = m_machine.get();
  const int index = GetNextBlock();
  // With no free block the machine stays empty, and it asks again at its next turn.
  if (!machine || index < 0) return;
  m_blocks[static_cast<size_t>(index)]->ToMachine(*machine, m_canvasHeight);
  machine->AddBlock(index);
}

// With blocks 0 and 1 showing and 2 hidden this returns 2. A carried block is showing too, so it
// is not handed out twice.
int BlockStackGameController::GetNextBlock() const {
  for (size_t i = 0; i < m_blocks.size(); ++i)
    if (!m_blocks[i]->node()->activeSelf()) return static_cast<int>(i);
  return -1;
}

void BlockStackGameController::MovingUp() {
  // A block that lands during a scroll is stacked and scored but starts no second scroll.
  if (m_isMovingUp) return;
  m_isMovingUp = true;
  auto done = [this] {
    CheckBGPosition(m_bg1.get());
    CheckBGPosition(m_bg2.get());
    m_isMovingUp = false;
  };
  for (int index : m_blocksStacked) m_blocks[static_cast<size_t>(index)]->SetAnimState(Block::kScrolling);
  // done also runs when the tween cannot play; otherwise m_isMovingUp would stay set and hold back
  // later scrolls.
  if (!m_tweener || !m_tweener->PlayExistingTween("tw_moveup", done)) done();
}

void BlockStackGameController::CheckBGPosition(engine::Node* bg) {
  if (!bg) return;
  float& y = bg->rect().anchoredPosition.y;
  // Rounded because a tween can stop a fraction short: with m_bgHeight at 1000, a y of -999.9998
  // counts as -1000 and the tile goes to 1000.
  if (std::nearbyint(y) <= -m_bgHeight) y = m_bgHeight;
}

// Without a score text the number is still kept, and the panel shows it at the end.
void BlockStackGameController::SetScore(int score) {
  m_score = score;
  if (engine::Text* text = m_scoreText.get()) text->text = std::to_string(score);
}

void BlockStackGameController::SetTimer(int timer) {
  m_timer = timer;
  if (engine::Text* text = m_timerText.get()) text->text = std::to_string(timer);
}

void BlockStackGameController::PlaySfx(const char* name) {
  if (m_sfxManager) m_sfxManager->PlaySound(name);
}

}  // namespace quenfold::blockstack
