// The blocks puzzle played through: a piece dragged by a finger (lifted above it, landing where the
// preview showed, sliding back where it does not fit), rotation by taps, deals and the bomb, game
// over with the end screen and the record (a tie is a new best; a damaged file is set aside), and a
// greedy player that plays whole games.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/ui_elements.h"
#include "foundation/random_seed_scope.h"
#include "game/blocks/blocks_persister.h"
#include "game/blocks/blocks_select_rotator.h"
#include "game/blocks/blocks_test_play.h"

namespace blockstest {
namespace {

namespace fs = std::filesystem;

TEST(BlocksTouch, ADraggedPieceRidesAboveTheFingerAndLandsExactlyWhereThePreviewShowed) {
  vantrel::ScopedRandomSeed seed(31);
  caretest::BathApp t;
  t.Start(kScene);
  BlocksPlay play(t);
  t.Frames(40);  // the tray has slid in
  BlocksSelectItem& piece = *play.Tray().Actives().front();
  const engine::Vec2 start = piece.rect().WorldPosition();
  const engine::Vec2 target = play.Cell(4, 4).UiRect().WorldPosition();
  // A finger from the piece to below the middle of the grid, held there for a moment.
  std::vector<engine::Vec2> path;
  for (int i = 0; i <= 20; ++i)
    path.push_back(
        {start.x + (target.x - start.x) * i / 20.0f, start.y + (target.y - 150.0f - start.y) * i / 20.0f});
  const long end = t.input().Drag(t.Next(), path, 30);
  while (t.Next() < end - 1) t.Frames(1);
  ASSERT_TRUE(piece.IsDragging());
  EXPECT_GT(piece.AnchorScreenPosition().y, path.back().y + 60.0f);  // well clear of the fingertip
  ASSERT_TRUE(play.Grid().HasFormed());
  std::vector<BlocksGridItem*> previewed = play.Grid().Formed();
  t.RunInput(2);
  EXPECT_FALSE(piece.IsDragging());
  for (BlocksGridItem* cell : previewed) EXPECT_FALSE(cell->IsAvailable()) << cell->Address().ToString();
  int taken = 0;
  for (const std::string& row : play.Taken())
    taken += static_cast<int>(std::count(row.begin(), row.end(), 'x'));
  EXPECT_EQ(taken, static_cast<int>(previewed.size()));
  EXPECT_EQ(t.Plays("drop"), 1u);
}

TEST(BlocksTouch, APieceDroppedWhereItCannotGoSlidesBackToTheTray) {
  vantrel::ScopedRandomSeed seed(32);
  caretest::BathApp t;
  t.Start(kScene);
  BlocksPlay play(t);
  t.Frames(40);
  BlocksSelectItem& piece = *play.Tray().Actives().back();
  const engine::Vec2 home = piece.rect().anchoredPosition;
  const engine::Vec2 start = piece.rect().WorldPosition();
  // Down and away from the grid: even lifted above the finger it is nowhere near a cell.
  t.input().Drag(t.Next(), {start, {start.x - 60.0f, start.y - 100.0f}, {start.x - 120.0f, start.y - 200.0f}},
                 10);
  t.RunInput(1);
  EXPECT_TRUE(piece.IsReturning());
  t.Frames(20);  // 0.3 s
  EXPECT_FALSE(piece.IsReturning());
  EXPECT_NEAR(piece.rect().anchoredPosition.x, home.x, 0.01f);
  EXPECT_NEAR(piece.rect().anchoredPosition.y, home.y, 0.01f);
  EXPECT_FALSE(piece.IsFaded());  // it still fits somewhere
  EXPECT_EQ(t.Plays("snap_back"), 1u);
}

TEST(BlocksTray, AChargeSpentOnTheButtonLetsATapTurnAPieceUntilTheNextPlacement) {
  vantrel::ScopedRandomSeed seed(33);
  caretest::BathApp t;
  t.Start(kScene);
  BlocksPlay play(t);
  t.Frames(40);
  engine::Node* button = t.N("Canvas/Main/Rotator");
  // No charge: the button spends nothing and nothing turns.
  t.input().Tap(t.Next(), button->rect().WorldPosition());
  t.RunInput(2);
  EXPECT_FALSE(play.Tray().IsRotateMode());
  play.Tray().OnAddCrown();
  play.Tray().OnAddCrown();
  t.input().Tap(t.Next(), button->rect().WorldPosition());
  t.input().Tap(t.Next() + 10, button->rect().WorldPosition());  // a second tap in the same mode
  t.RunInput(2);
  EXPECT_TRUE(play.Tray().IsRotateMode());
  EXPECT_EQ(play.Tray().Rotator()->Count(), 1);
  // A family with more than one state, tapped: it turns; a small wiggle is still a tap.
  BlocksSelectItem* turnable = nullptr;
  for (BlocksSelectItem* p : play.Tray().Actives())
    if (!turnable && p->SelectsData().Selects.size() > 1) turnable = p;
  ASSERT_NE(turnable, nullptr);
  const engine::Vec2 at = turnable->rect().WorldPosition();
  t.input().Tap(t.Next(), at);
  t.RunInput(3);
  EXPECT_EQ(turnable->RotationIndex(), 1);
  t.input().Drag(t.Next(), {at, {at.x + 30.0f, at.y + 20.0f}}, 6);
  t.RunInput(3);
  EXPECT_EQ(turnable->RotationIndex(), 2 % static_cast<int>(turnable->SelectsData().Selects.size()));
  EXPECT_FALSE(turnable->IsDragging());
  EXPECT_GE(t.Plays("block_rotate"), 2u);
  // The next placement ends the mode.
  play.Board(std::vector<std::string>(8, "........"));
  BlocksSelectItem& other = *play.Tray().Actives().front();
  play.Over(other, 3, 3);
  ASSERT_TRUE(play.Drop(other));
  play.Tray().OnPlaced(other);
  EXPECT_FALSE(play.Tray().IsRotateMode());
}

TEST(BlocksTray, DealsAreThreeFromThePoolAndTheBombComesOnlyAfterATrayIsEmptied) {
  bool sawBomb = false;
  for (uint64_t s = 40; s < 60 && !sawBomb; ++s) {
    vantrel::ScopedRandomSeed seed(s);
    caretest::BathApp t;
    t.Start(kScene);
    BlocksPlay play(t);
    ASSERT_FALSE(play.Tray().IsBombMode());
    ASSERT_EQ(play.Tray().Actives().size(), 3u);
    EXPECT_EQ(play.Tray().Pool().size(), 24u);
    for (int deal = 0; deal < 6 && !sawBomb; ++deal) {
      for (int k = 0; k < 3; ++k) {
        play.Board(std::vector<std::string>(8, "........"));
        BlocksSelectItem& piece = *play.Tray().Actives().front();
        play.Over(piece, 2, 3);
        ASSERT_TRUE(play.Drop(piece));
        play.Tray().OnPlaced(piece);
        if (k < 2) {
          EXPECT_FALSE(play.Tray().IsBombMode());
        }
      }
      if (play.Tray().IsBombMode()) {
        sawBomb = true;
        EXPECT_TRUE(play.Tray().Actives().empty());
        play.Board(std::vector<std::string>(8, "xxxxxxxx"));
        BlocksSelectItem& bomb = *play.Tray().Bomb();
        play.Over(bomb, 2, 2);
        ASSERT_TRUE(play.Drop(bomb));
        play.Tray().OnPlaced(bomb);
        // Three new pieces, and no game over although the board is nearly full.
        EXPECT_EQ(play.Tray().Actives().size(), 3u);
        EXPECT_FALSE(play.Game().IsGameOver());
      }
    }
  }
  EXPECT_TRUE(sawBomb) << "no bomb deal in twenty seeded games";
}

// The greedy player: for every piece in the tray, in its current state, the free anchor that clears
// the most cells (then the lowest row), placed through the game; until the game is over.
int PlayGreedily(caretest::BathApp& t, BlocksPlay& play) {
  bool rotated = false;
  for (int moves = 0; moves < 500 && !play.Game().IsGameOver(); ++moves) {
    BlocksSelectItem* best = nullptr;
    int bestR = 0, bestC = 0, bestValue = -1;
    std::vector<BlocksSelectItem*> pieces = play.Tray().Actives();
    if (play.Tray().IsBombMode()) pieces = {play.Tray().Bomb()};
    for (BlocksSelectItem* piece : pieces) {
      for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
          bool fits = true;
          int lines = 0;
          for (const GridItemData& o : piece->CurrentGridData()) {
            BlocksGridItem* cell = play.Grid().Cell(r + o.R, c + o.C);
            fits = fits && cell && (piece->IsBombMode || cell->IsAvailable());
          }
          if (!fits) continue;
          for (int i = 0; i < 8; ++i) {
            bool row = true, col = true;
            for (int j = 0; j < 8; ++j) {
              auto willTake = [&](int rr, int cc) {
                if (!play.Cell(rr, cc).IsAvailable()) return true;
                for (const GridItemData& o : piece->CurrentGridData())
                  if (r + o.R == rr && c + o.C == cc) return true;
                return false;
              };
              row = row && willTake(i, j);
              col = col && willTake(j, i);
            }
            lines += row + col;
          }
          const int value = lines * 100 + r;
          if (value > bestValue) {
            bestValue = value;
            best = piece;
            bestR = r;
            bestC = c;
          }
        }
    }
    if (!best && !rotated && play.Tray().Rotator()->CanRotate()) {
      // Stuck in the pieces' current states but holding a charge: spend it and turn each piece once
      // (rotate mode lasts until the next placement), then look again.
      play.Tray().Rotator()->OnTap();
      for (BlocksSelectItem* piece : play.Tray().Actives()) piece->Rotate(false);
      t.Frames(1);
      rotated = play.Tray().IsRotateMode();
      continue;
    }
    if (!best) break;  // the game must have ended; checked by the caller
    rotated = false;
    play.Over(*best, bestR, bestC);
    if (!play.Drop(*best)) {
      ADD_FAILURE() << "a fitting piece was refused at " << bestR << "," << bestC;
      break;
    }
    play.Tray().OnPlaced(*best);
    if (!play.Game().IsGameOver())
      t.Frames(25);  // clears finish: the next choice sees the board as a player does
  }
  return play.Game().Score();
}

TEST(BlocksGame, AGreedyPlayerPlaysToGameOverAndTheRecordSurvivesARestart) {
  vantrel::ScopedRandomSeed seed(77);
  caretest::BathApp t;
  t.Start(kScene);
  BlocksPlay play(t);
  const int first = PlayGreedily(t, play);
  ASSERT_TRUE(play.Game().IsGameOver());
  EXPECT_GT(first, 50);
  // Over: no drag moves a piece; the end screen 1 s later; its count 1 s after that, then the fanfare.
  BlocksSelectItem& stuck = *play.Tray().Actives().front();
  const engine::Vec2 before = stuck.rect().anchoredPosition;
  stuck.OnSwiping({0.0f, 80.0f}, stuck.rect().WorldPosition());
  EXPECT_EQ(stuck.rect().anchoredPosition.y, before.y);
  engine::Node* endScreen = t.N("Canvas/Main/End");
  t.Frames(50);
  EXPECT_FALSE(endScreen->activeSelf());
  t.Frames(20);
  EXPECT_TRUE(endScreen->activeSelf());
  t.Frames(150);
  EXPECT_EQ(t.N("Canvas/Main/End/Card/Score")->GetBehaviour<engine::Text>()->text, std::to_string(first));
  EXPECT_EQ(t.Plays("end_score"), 1u);
  EXPECT_EQ(t.Plays("big_win"), 1u);  // the first game beats a record of 0
  EXPECT_TRUE(t.N("Canvas/Main/End/Card/NewBest")->activeSelf());
  t.Stop();
  t.Start(kScene);
  BlocksPlay again(t);
  EXPECT_EQ(again.Game().Persister()->HighScore(), first);
  EXPECT_EQ(t.N("Canvas/Main/TopBar/Best/Value")->GetBehaviour<engine::Text>()->text, std::to_string(first));
}

TEST(BlocksGame, AScoreEqualToTheRecordIsANewBest) {
  vantrel::ScopedRandomSeed seed(8);
  caretest::BathApp t;
  t.Start(kScene);
  BlocksPlay play(t);
  play.Game().Persister()->SetHighScore(21);
  play.Board(
      {".......x", ".......x", ".......x", ".......x", ".......x", ".......x", ".......x", "xxxxxxx."});
  ASSERT_TRUE(play.PlaceAt(0, 0, 7, 7));
  ASSERT_EQ(play.Game().Score(), 21);
  EXPECT_TRUE(play.Game().IsNewBest());
}

TEST(BlocksGame, ADamagedRecordFileIsSetAsideAndTheGameStartsFromZero) {
  vantrel::ScopedRandomSeed seed(9);
  caretest::BathApp t;
  t.Start(kScene);
  t.Stop();
  // Find the data folder through the file the first start wrote.
  const fs::path folder = caretest::ScratchPath("data");
  ASSERT_TRUE(fs::exists(folder / "blocksdata.txt"));
  std::ofstream(folder / "blocksdata.txt") << "{ \"high\": 12";  // cut off mid-write by another program
  t.Start(kScene);
  BlocksPlay play(t);
  EXPECT_EQ(play.Game().Persister()->HighScore(), 0);
  bool setAside = false;
  for (const auto& entry : fs::directory_iterator(folder))
    setAside = setAside || entry.path().filename().string().rfind("blocksdata.txt.broken", 0) == 0;
  EXPECT_TRUE(setAside);
}

}  // namespace
}  // namespace blockstest
