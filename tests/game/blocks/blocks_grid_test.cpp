// The blocks grid in the real puzzle scene: where a piece may go (edges, corners, the snap distance),
// the line bonus as the placement rules count it, the bomb, the preview, the fit test (clearing cells
// count as free; a fit that needs a rotation only with a charge) and nine crowns at once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/random_seed_scope.h"
#include "game/blocks/blocks_select_rotator.h"
#include "game/blocks/blocks_test_play.h"

namespace blockstest {
namespace {

const std::vector<std::string> kEmpty(8, "........");

TEST(BlocksGrid, APieceGoesWhereAllItsCellsAreOnTheGridAndFreeAndItsAnchorIsNearACell) {
  struct Row {
    int family, state, r, c;
    bool placed;
  };
  const std::vector<Row> rows = {
      {8, 0, 0, 0, true},  {8, 0, 0, 5, true},
      {8, 0, 5, 0, true},  {8, 0, 5, 5, true},  // the square in each corner
      {8, 0, 0, 6, false}, {8, 0, 6, 0, false},
      {3, 0, 5, 7, true},  {3, 0, 6, 7, false},  // one cell too far
      {2, 0, 0, 0, false}, {2, 0, 0, 1, true},
      {5, 0, 7, 2, false}, {0, 0, 7, 7, true},  // cells left of the anchor
  };
  vantrel::ScopedRandomSeed seed(1);
  caretest::BathApp t;
  t.Start(kScene);
  BlocksPlay play(t);
  for (const Row& row : rows) {
    SCOPED_TRACE("family " + std::to_string(row.family) + " at " + std::to_string(row.r) + "," +
                 std::to_string(row.c));
    play.Board(kEmpty);
    EXPECT_EQ(play.PlaceAt(row.family, row.state, row.r, row.c), row.placed);
    int taken = 0;
    for (const std::string& line : play.Taken())
      taken += static_cast<int>(std::count(line.begin(), line.end(), 'x'));
    const size_t cells = ItemData::Items()[static_cast<size_t>(row.family)]
                             .Selects[static_cast<size_t>(row.state)]
                             .Cells.size();
    EXPECT_EQ(taken, row.placed ? static_cast<int>(cells) : 0);
  }
  // Between cells the nearest one takes the anchor; beyond 100 pixels of every cell nothing does.
  play.Board(kEmpty);
  BlocksSelectItem& single = play.Piece(0);
  play.Over(single, 3, 3, {20.0f, -12.0f});
  EXPECT_TRUE(play.Drop(single));
  EXPECT_FALSE(play.Cell(3, 3).IsAvailable());
  BlocksSelectItem& far = play.Piece(0);
  play.Over(far, 0, 0, {-150.0f, 150.0f});
  EXPECT_FALSE(play.Drop(far));
  EXPECT_EQ(t.Plays("snap_back"), 0u);  // the sound is asked for on the next update
  t.Frames(2);
  EXPECT_GE(t.Plays("snap_back"), 1u);
}

TEST(BlocksGrid, LineBonusesCountAsThePlacementRulesSay) {
  struct Row {
    std::vector<std::string> board;
    int family, state, r, c;
    int score;
    std::string lastRowAfter;  // what is left of the bottom row once the lines are cleared
  };
  const std::vector<Row> rows = {
      // A straight three along the bottom whose first cell completes column 0: the bonus after each cell.
      {{"x.......", "x.......", "x.......", "x.......", "x.......", "x.......", "x.......", "........"},
       3,
       1,
       7,
       0,
       3 + 3 * 10,
       ".xx....."},
      // A single cell completing a row and a column that cross on it: 15 line cells, bonus 20.
      {{".......x", ".......x", ".......x", ".......x", ".......x", ".......x", ".......x", "xxxxxxx."},
       0,
       0,
       7,
       7,
       1 + 20,
       "........"},
      // Two rows at once with the straight three standing up: 16 cells, then still 16, then 16.
      {{"........", "........", "........", "........", "........", "xxxxxxx.", "xxxxxxx.", "xxxxxxx."},
       3,
       0,
       5,
       7,
       3 + 10 + 20 + 30,
       "........"},
  };
  vantrel::ScopedRandomSeed seed(2);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.score);
    caretest::BathApp t;
    t.Start(kScene);
    BlocksPlay play(t);
    play.Board(row.board);
    ASSERT_TRUE(play.PlaceAt(row.family, row.state, row.r, row.c));
    EXPECT_EQ(play.Game().Score(), row.score);
    t.Frames(60);  // the clear animations end
    std::vector<std::string> after = kEmpty;
    after.back() = row.lastRowAfter;
    EXPECT_EQ(play.Taken(), after);
    EXPECT_GE(t.Plays("line_complete"), 1u);
  }
}

TEST(BlocksGrid, TheBombClearsOnlyTheTakenCellsUnderItAndScoresNine) {
  vantrel::ScopedRandomSeed seed(3);
  caretest::BathApp t;
  t.Start(kScene);
  BlocksPlay play(t);
  play.Board(
      {"xxxxxxx.", "x.x.....", ".x......", "x.x.....", "........", "........", "........", "........"});
  BlocksSelectItem& bomb = play.Piece(-1);
  play.Over(bomb, 1, 0);
  ASSERT_TRUE(play.Drop(bomb));
  EXPECT_EQ(play.Game().Score(), 9);
  t.Frames(60);
  EXPECT_EQ(play.Taken(), (std::vector<std::string>{"xxxxxxx.", "........", "........", "........",
                                                    "........", "........", "........", "........"}));
  EXPECT_EQ(t.Plays("victory"), 1u);
}

TEST(BlocksGrid, ThePreviewShowsThePieceAndTheLinesItWouldCompleteInItsColour) {
  vantrel::ScopedRandomSeed seed(4);
  caretest::BathApp t;
  t.Start(kScene);
  BlocksPlay play(t);
  play.Board(
      {"xxxxx...", "........", "........", "........", "........", "........", "........", "........"});
  BlocksSelectItem& three = play.Piece(3, 1);  // flat
  play.Over(three, 0, 5);
  play.Grid().ProcessDraggingItem(three);
  for (int c = 0; c < 8; ++c) {
    SCOPED_TRACE(c);
    const BlocksGridItem& cell = play.Cell(0, c);
    ASSERT_TRUE(cell.m_imgCanFill->node()->activeSelf());
    EXPECT_EQ(cell.m_imgCanFill->sprite, three.Sprite());
  }
  EXPECT_FALSE(play.Cell(1, 0).m_imgCanFill->node()->activeSelf());
}

TEST(BlocksGrid, TheFitTestCountsClearingCellsFreeAndHintsAtARotationOnlyWithACharge) {
  vantrel::ScopedRandomSeed seed(5);
  caretest::BathApp t;
  t.Start(kScene);
  BlocksPlay play(t);
  // Only a standing gap of three is left.
  play.Board(
      {".xxxxxxx", ".xxxxxxx", ".xxxxxxx", "xxxxxxxx", "xxxxxxxx", "xxxxxxxx", "xxxxxxxx", "xxxxxxxx"});
  BlocksSelectItem& flat = play.Piece(3, 1);
  EXPECT_FALSE(play.Grid().CanPlaceOnGrid(flat));
  BlocksSelectItem& standing = play.Piece(3, 0);
  EXPECT_TRUE(play.Grid().CanPlaceOnGrid(standing));
  EXPECT_FALSE(play.Grid().HelperShowing());
  // With a charge the flat one fits after a turn: the hint marks where.
  play.Tray().Rotator()->UpdateCount(+1);
  BlocksSelectItem& flatAgain = play.Piece(3, 1);
  EXPECT_TRUE(play.Grid().CanPlaceOnGrid(flatAgain));
  EXPECT_TRUE(play.Grid().HelperShowing());
  for (int r = 0; r < 3; ++r) EXPECT_TRUE(play.Cell(r, 0).IsHelperShown());
  // Cells still being cleared count as free.
  play.Grid().Clear();
  play.Board(std::vector<std::string>(8, "xxxxxxxx"));
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      play.Cell(r, c).SetScored("sprites/blocks/cell_red", quenfold::blocks::GridColor::Red);
  EXPECT_FALSE(play.Cell(0, 0).IsAvailable());
  EXPECT_TRUE(play.Grid().CanPlaceOnGrid(play.Piece(8)));
}

TEST(BlocksGrid, NineCrownsAtOnceEightFlyAndEachArrivalAddsACharge) {
  vantrel::ScopedRandomSeed seed(6);
  caretest::BathApp t;
  t.Start(kScene);
  BlocksPlay play(t);
  play.Board(
      {"xxxxxxx.", ".......x", ".......x", ".......x", ".......x", ".......x", ".......x", ".......x"});
  for (int c = 0; c < 7; ++c) play.Cell(0, c).SetFilled(true, "sprites/blocks/cell_red", true);
  play.Cell(1, 7).SetFilled(true, "sprites/blocks/cell_red", true);
  play.Cell(2, 7).SetFilled(true, "sprites/blocks/cell_red", true);
  ASSERT_TRUE(play.PlaceAt(0, 0, 0, 7));
  EXPECT_EQ(play.Game().CrownsInFlight(), 8);
  t.Frames(150);  // the last one waits 0.7 s and flies 1 s
  EXPECT_EQ(play.Game().CrownsInFlight(), 0);
  EXPECT_EQ(play.Tray().Rotator()->Count(), 8);
  EXPECT_EQ(t.Plays("rotate_upgrade"), 8u);
}

}  // namespace
}  // namespace blockstest
