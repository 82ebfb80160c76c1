/*
 * Tests a timed move between two points, where each IsLerping call adds time, writes the current
 * point and reports whether the move is still running.
 */
#include "foundation/lerp.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

using engine::Vec2;

TEST(CLerp, TheCallThatPassesTheEndStillReportsTheEndPoint) {
  CLerp lerp({0, 0}, {10, 0}, 1.0f);
  struct Step {
    bool result;
    Vec2 cur;
  };
  const Step steps[] = {{true, {5, 0}}, {true, {10, 0}}, {true, {10, 0}}, {false, {0, 0}}, {false, {0, 0}}};
  int i = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(i++);
    // Starts off the path, which proves that a finished lerp writes (0, 0) and does not leave the
    // argument alone.
    Vec2 cur{-1, -1};
    EXPECT_EQ(lerp.IsLerping(0.5f, cur), s.result);
    EXPECT_EQ(cur, s.cur);
  }
  EXPECT_FALSE(lerp.m_timer.has_value());
}

TEST(CLerp, ReplayStartsOverAndZeroDurationEndsAtOnce) {
  CLerp lerp({2, 2}, {2, 6}, 2.0f);
  Vec2 cur;
  lerp.IsLerping(1.5f, cur);
  EXPECT_EQ(cur, Vec2(2, 5));
  lerp.Replay();
  lerp.IsLerping(0.5f, cur);
  // Replay cleared the 1.5 s: 2 + 4 * 0.5 / 2 = 3, where 2.0 s would have given 6.
  EXPECT_EQ(cur, Vec2(2, 3));

  CLerp instant({0, 0}, {4, 4}, 0.0f);
  EXPECT_TRUE(instant.IsLerping(0.016f, cur));
  EXPECT_EQ(cur, Vec2(4, 4));
  EXPECT_FALSE(instant.IsLerping(0.016f, cur));
}

}  // namespace
}  // namespace vantrel
