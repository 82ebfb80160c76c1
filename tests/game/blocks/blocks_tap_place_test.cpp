// A blocks piece placed by taps alone: a tap lifts it out of the tray, a tap on a grid cell drops it
// with its anchor there (the cells it takes are filled, as after a drag), and a tap beside the grid
// puts it back in the tray.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "foundation/random_seed_scope.h"
#include "game/blocks/blocks_test_play.h"

namespace blockstest {
namespace {

int TakenCount(BlocksPlay& play) {
  int taken = 0;
  for (const std::string& row : play.Taken())
    taken += static_cast<int>(std::count(row.begin(), row.end(), 'x'));
  return taken;
}

void TapAt(caretest::BathApp& t, engine::Vec2 screen, int after) {
  t.input().Tap(t.Next(), screen);
  t.RunInput(after);
}

TEST(BlocksTapPlace, ATapLiftsAPieceAndATapOnACellDropsItThere) {
  vantrel::ScopedRandomSeed seed(31);
  caretest::BathApp t;
  t.Start(kScene);
  BlocksPlay play(t);
  t.Frames(40);  // the tray has slid in
  BlocksSelectItem& piece = *play.Tray().Actives().front();
  const engine::Vec2 home = piece.rect().anchoredPosition;
  const size_t cells = piece.CurrentGridData().size();

  // Beside the grid (and above the bottom band, where a resting wrist is ignored) is no place: back
  // into the tray, nothing taken.
  TapAt(t, piece.rect().WorldPosition(), 10);
  ASSERT_TRUE(piece.IsLifted());
  EXPECT_GT(piece.rect().anchoredPosition.y, home.y);
  TapAt(t, {5.0f, 300.0f}, 30);
  EXPECT_FALSE(piece.IsLifted());
  EXPECT_NEAR(piece.rect().anchoredPosition.x, home.x, 0.01f);
  EXPECT_NEAR(piece.rect().anchoredPosition.y, home.y, 0.01f);
  EXPECT_EQ(TakenCount(play), 0);

  TapAt(t, piece.rect().WorldPosition(), 10);
  ASSERT_TRUE(piece.IsLifted());
  TapAt(t, play.Cell(4, 4).UiRect().WorldPosition(), 5);
  EXPECT_FALSE(piece.IsLifted());
  EXPECT_FALSE(play.Cell(4, 4).IsAvailable()) << "the anchor went onto the tapped cell";
  EXPECT_EQ(TakenCount(play), static_cast<int>(cells));
  EXPECT_EQ(t.Plays("drop"), 1u);
}

}  // namespace
}  // namespace blockstest
