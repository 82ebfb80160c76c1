// The block-stack game in its real scene, played through the engine's pointer dispatch with fixed
// random seeds: a player who taps at the right moments, the landing tolerance, taps the game must
// ignore, the end of the minute and a child's mashing.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "engine/input.h"
#include "engine/node.h"
#include "engine/ui_elements.h"
#include "foundation/random_seed_scope.h"
#include "game/care/care_scene_app.h"
#include "game/minigames/block.h"
#include "game/minigames/block_machine.h"
#include "game/minigames/block_stack_game_controller.h"

namespace caretest {
namespace {

using quenfold::blockstack::Block;
using quenfold::blockstack::BlockMachine;
using quenfold::blockstack::BlockStackGameController;

constexpr const char* kGame = "Canvas/Main/Objects/Game";
// Anywhere on the play field (screen pixels, y up): below the heads-up pills, above the tower.
constexpr engine::Vec2 kField{320.0f, 700.0f};

class BlockStackPlay {
 public:
  explicit BlockStackPlay(BathApp& t) : m_t(t) {}

  BlockStackGameController& Game() { return *m_t.N(kGame)->GetBehaviour<BlockStackGameController>(); }
  BlockMachine& Machine() { return *Game().Machine(); }
  Block& TopBlock() { return *Game().Blocks()[static_cast<size_t>(Game().TopBlock())]; }
  void Tap(engine::Vec2 at = kField, int pointer = 0) { m_t.input().Tap(m_t.Next(), at, pointer); }
  // Taps (down, then up one frame later: the click) and runs until it has been delivered.
  void TapNow(engine::Vec2 at = kField) {
    Tap(at);
    m_t.RunInput(1);
  }
  // Runs frames until the machine carries a block right above the tower's top, on screen.
  bool WaitForAim(int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      const int carried = Machine().BlockCarried();
      const float aimX = Machine().node()->rect().anchoredPosition.x;
      if (carried >= 0 && Machine().IsOnScreen() &&
          std::fabs(aimX - TopBlock().rect().anchoredPosition.x) < 6.0f)
        return true;
      m_t.Frames(1);
    }
    return false;
  }
  // Runs frames until no block is falling or bouncing, and two more (the sound manager starts what
  // was asked of it on its next update).
  void WaitForLanding() {
    for (int i = 0; i < 600; ++i) {
      bool moving = false;
      for (Block* b : Game().Blocks())
        moving |= b->GetAnimState() == Block::kFalling || b->GetAnimState() == Block::kBouncing;
      if (!moving) {
        m_t.Frames(2);
        return;
      }
      m_t.Frames(1);
    }
    ADD_FAILURE() << "a block never came to rest";
  }

 private:
  BathApp& m_t;
};

TEST(BlockStackGame, APlayerWhoTapsAboveTheTowerStacksTenBlocksAndScoresAHundred) {
  vantrel::ScopedRandomSeed seed(11);
  BathApp t;
  t.Start("minigame_block_stack");
  BlockStackPlay play(t);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE("block " + std::to_string(i + 1));
    ASSERT_TRUE(play.WaitForAim(900));
    play.TapNow();
    play.WaitForLanding();
    EXPECT_EQ(play.Game().Score(), 10 * (i + 1));
  }
  EXPECT_EQ(play.Game().BlocksStacked().size(), 11u);  // the base and ten
  EXPECT_EQ(t.Plays("stack"), 10u);
  EXPECT_EQ(t.Plays("bounce"), 0u);
  // The tower scrolled so that its top stays where the base began.
  t.Frames(60);
  EXPECT_NEAR(play.TopBlock().rect().anchoredPosition.y, 0.0f, 0.5f);
  EXPECT_FALSE(play.Game().IsGameOver());
}

TEST(BlockStackGame, ABlockLandsWithinEightyFiveOfTheTopsCentreAndBouncesOffBeyondIt) {
  enum Outcome { kStacks, kBounces, kMisses };
  struct Row {
    float offset;
    Outcome outcome;
  };
  // Blocks are 120 wide: at 120 and more to the side a block no longer touches the tower at all.
  for (const Row row : {Row{85.0f, kStacks}, Row{-85.0f, kStacks}, Row{85.01f, kBounces},
                        Row{-110.0f, kBounces}, Row{-150.0f, kMisses}}) {
    SCOPED_TRACE(row.offset);
    vantrel::ScopedRandomSeed seed(3);
    BathApp t;
    t.Start("minigame_block_stack");
    BlockStackPlay play(t);
    t.Frames(2);  // the first block is on the machine
    const int index = play.Machine().BlockCarried();
    ASSERT_GE(index, 1);
    Block& block = *play.Game().Blocks()[static_cast<size_t>(index)];
    engine::Node* area = t.N(std::string(kGame) + "/StackArea");
    block.OnRelease(*area, play.TopBlock().rect());
    block.SetPos(row.offset, 300.0f);
    play.WaitForLanding();
    if (row.outcome == kStacks) {
      EXPECT_EQ(play.Game().Score(), 10);
      EXPECT_EQ(play.Game().TopBlock(), index);
      EXPECT_EQ(t.Plays("stack"), 1u);
    } else {
      EXPECT_EQ(play.Game().Score(), 0);
      EXPECT_EQ(play.Game().TopBlock(), 0);
      EXPECT_EQ(t.Plays("bounce"), row.outcome == kBounces ? 1u : 0u);
      // Gone out of view, and free to come back on the machine.
      EXPECT_FALSE(block.node()->activeSelf());
    }
  }
}

TEST(BlockStackGame, TapsNearATurnOrWithAnEmptyClawDropNothing) {
  vantrel::ScopedRandomSeed seed(5);
  BathApp t;
  t.Start("minigame_block_stack");
  BlockStackPlay play(t);
  // The machine starts beyond the left edge: a tap there is ignored, the block stays on the claw.
  play.TapNow();
  EXPECT_FALSE(play.Machine().IsOnScreen());
  const int carried = play.Machine().BlockCarried();
  EXPECT_GE(carried, 1);
  EXPECT_EQ(t.Plays("fall"), 0u);
  // On screen: the first tap drops it; a second one while the claw is still open does nothing more;
  // one after the claw closed opens it again without anything to drop.
  ASSERT_TRUE(play.WaitForAim(900));
  play.TapNow();
  EXPECT_EQ(play.Machine().BlockCarried(), -1);
  EXPECT_EQ(play.Game().Blocks()[static_cast<size_t>(carried)]->GetAnimState(), Block::kFalling);
  EXPECT_EQ(t.Plays("fall"), 1u);
  t.input().Tap(t.Next(), kField);
  t.RunInput(0);
  EXPECT_EQ(t.Plays("fall"), 1u);
  play.WaitForLanding();
  t.Frames(30);
  if (play.Machine().IsOnScreen() && play.Machine().BlockCarried() < 0) {
    play.TapNow();
    EXPECT_EQ(t.Plays("fall"), 2u);
  }
  EXPECT_EQ(play.Game().Score(), 10);
}

TEST(BlockStackGame, MashingWithTwoFingersScoresEachBlockOnce) {
  vantrel::ScopedRandomSeed seed(9);
  BathApp t;
  t.Start("minigame_block_stack");
  BlockStackPlay play(t);
  // Two fingers tapping every other frame for twenty seconds, then let everything land.
  for (int f = 0; f < 1200; f += 2) {
    t.input().Tap(t.Next() + f, {200.0f, 700.0f}, 0);
    t.input().Tap(t.Next() + f, {440.0f, 650.0f}, 1);
  }
  t.RunInput(1);
  play.WaitForLanding();
  const auto& game = play.Game();
  EXPECT_EQ(game.Score(), 10 * static_cast<int>(game.BlocksStacked().size() - 1));
  EXPECT_EQ(t.Plays("stack"), game.BlocksStacked().size() - 1);
  // Every stacked block is shown once in the tower, each resting on the one before.
  for (size_t i = 1; i < game.BlocksStacked().size(); ++i) {
    const Block& below = *game.Blocks()[static_cast<size_t>(game.BlocksStacked()[i - 1])];
    const Block& above = *game.Blocks()[static_cast<size_t>(game.BlocksStacked()[i])];
    EXPECT_TRUE(above.node()->activeSelf());
    EXPECT_GT(above.rect().anchoredPosition.y, below.rect().anchoredPosition.y);
  }
}

TEST(BlockStackGame, AtZeroSecondsThePanelShowsTheScoreAndTheGameStops) {
  vantrel::ScopedRandomSeed seed(13);
  BathApp t;
  t.Start("minigame_block_stack");
  BlockStackPlay play(t);
  ASSERT_TRUE(play.WaitForAim(900));
  play.TapNow();
  play.WaitForLanding();
  ASSERT_EQ(play.Game().Score(), 10);
  engine::Node* panel = t.N("Canvas/Main/Objects/Panel");
  EXPECT_FALSE(panel->activeSelf());
  t.Frames(60 * 61);
  EXPECT_TRUE(play.Game().IsGameOver());
  EXPECT_EQ(play.Game().TimeLeft(), 0);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(t.N("Canvas/Main/Objects/Panel/Card/Score")->GetBehaviour<engine::Text>()->text, "10");
  // The machine stands still and taps on the panel's background change nothing (tapped clear of the
  // touch area of the achievements badge at the top, which reaches a little below its picture).
  const float x = play.Machine().node()->rect().anchoredPosition.x;
  play.TapNow({320.0f, 950.0f});
  t.Frames(30);
  EXPECT_EQ(play.Machine().node()->rect().anchoredPosition.x, x);
  EXPECT_EQ(play.Game().Score(), 10);
  EXPECT_EQ(t.app().scenes().activeScene(), "minigame_block_stack");
  // Play again starts a fresh minute.
  const engine::Vec2 again = t.N("Canvas/Main/Objects/Panel/Card/Again")->rect().WorldPosition();
  play.TapNow(again);
  t.Frames(2);
  EXPECT_EQ(t.app().scenes().activeScene(), "minigame_block_stack");
  EXPECT_EQ(play.Game().Score(), 0);
  EXPECT_EQ(play.Game().TimeLeft(), 60);
}

TEST(MinigameLobby, EachDoorOpensItsGameAndTheBackKeyWalksBackToTheMap) {
  for (const auto& [door, scene] :
       {std::pair{"BlockStack", "minigame_block_stack"}, std::pair{"Bird", "minigame_bird"}}) {
    SCOPED_TRACE(door);
    BathApp t;
    t.Start("minigame_lobby");
    t.input().Tap(t.Next(), t.N(std::string("Canvas/Main/Objects/") + door)->rect().WorldPosition());
    t.RunInput(2);
    ASSERT_EQ(t.app().scenes().activeScene(), scene);
    // Mid-game the back key leaves for the lobby, and from there for the scene map (the house).
    t.input().Press(t.Next(), engine::Key::Back);
    t.RunInput(2);
    EXPECT_EQ(t.app().scenes().activeScene(), "minigame_lobby");
    t.input().Press(t.Next(), engine::Key::Back);
    t.RunInput(2);
    EXPECT_EQ(t.app().scenes().activeScene(), "map");
  }
}

}  // namespace
}  // namespace caretest
