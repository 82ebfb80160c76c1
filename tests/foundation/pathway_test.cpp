#include <gtest/gtest.h>

#include <vector>

#include "engine/log.h"
#include "foundation/pathwayable.h"
#include "foundation/waypoint.h"

namespace vantrel {
namespace {

using engine::Vec2;

TEST(Waypoint, ForwardWalkEndsOnTheCallThatPassesOne) {
  Waypoint w({0, 0}, {10, 0}, 1.0f);
  EXPECT_EQ(w.Cur, Vec2(0, 0));  // untouched until the first move
  EXPECT_TRUE(w.Moving(0.5f, false));
  EXPECT_EQ(w.Cur, Vec2(5, 0));
  EXPECT_TRUE(w.Moving(0.5f, false));  // progress exactly 1 is still walking
  EXPECT_EQ(w.Progress, 1.0f);
  EXPECT_EQ(w.Cur, Vec2(10, 0));
  EXPECT_FALSE(w.Moving(0.1f, false));
  EXPECT_EQ(w.Cur, Vec2(10, 0));
  EXPECT_EQ(w.Progress, 1.0f);
}

TEST(Waypoint, BackwardWalkGoesAtTwiceTheSpeed) {
  Waypoint w({0, 0}, {0, 8}, 1.0f);
  w.Progress = 1.0f;
  EXPECT_TRUE(w.Moving(0.25f, true));
  EXPECT_EQ(w.Progress, 0.5f);
  EXPECT_EQ(w.Cur, Vec2(0, 4));
  EXPECT_FALSE(w.Moving(0.25f, true));  // half a second in all: progress 0 ends the walk
  EXPECT_EQ(w.Cur, Vec2(0, 0));
  EXPECT_EQ(w.Progress, 0.0f);
  EXPECT_EQ(w.Mid(), Vec2(0, 4));
  w.Cur = {3, 3};
  w.Progress = 0.7f;
  w.Reset();
  EXPECT_EQ(w.Cur, Vec2(0, 0));
  EXPECT_EQ(w.Progress, 0.0f);
}

// An L-shaped path: (0,0) -> (10,0) -> (10,10), speed 2 (each segment in half a second).
CPathwayable MakeL() {
  const std::vector<Vec2> points{{0, 0}, {10, 0}, {10, 10}};
  return CPathwayable(points, 2.0f);
}

TEST(CPathwayable, WalksSegmentBySegmentWithoutCarryingTime) {
  CPathwayable path = MakeL();
  ASSERT_EQ(path.m_wayPoints.size(), 2u);
  EXPECT_TRUE(path.Moving(0.25f, false));
  EXPECT_EQ(path.Cur, Vec2(5, 0));
  EXPECT_TRUE(path.Moving(0.25f, false));
  EXPECT_TRUE(path.Moving(0.25f, false));  // first segment ends: step to the second
  EXPECT_EQ(path.m_curIdx, 1);
  EXPECT_EQ(path.Cur, Vec2(10, 0));
  EXPECT_TRUE(path.Moving(0.25f, false));
  EXPECT_EQ(path.Cur, Vec2(10, 5));
  EXPECT_TRUE(path.Moving(0.25f, false));
  EXPECT_FALSE(path.Moving(0.25f, false));  // end of the last segment
  EXPECT_EQ(path.Cur, Vec2(10, 10));
  EXPECT_EQ(path.m_curIdx, 1);

  // Back again: the second segment rewinds at double speed, then the first.
  EXPECT_TRUE(path.Moving(0.125f, true));
  EXPECT_EQ(path.Cur, Vec2(10, 5));
  EXPECT_TRUE(path.Moving(0.125f, true));  // reaches 0: step back to the first segment
  EXPECT_EQ(path.m_curIdx, 0);
  EXPECT_EQ(path.Cur, Vec2(10, 0));
  EXPECT_TRUE(path.Moving(0.125f, true));
  EXPECT_EQ(path.Cur, Vec2(5, 0));
  EXPECT_FALSE(path.Moving(0.125f, true));  // start of the first segment: the path is done
  EXPECT_EQ(path.Cur, Vec2(0, 0));
  EXPECT_EQ(path.m_curIdx, 0);
}

TEST(CPathwayable, ResetRewindsSegmentsButKeepsThePathPoint) {
  CPathwayable path = MakeL();
  path.Moving(0.25f, false);
  path.Moving(0.5f, false);
  path.Moving(0.25f, false);
  const Vec2 before = path.Cur;
  path.Reset();
  EXPECT_EQ(path.m_curIdx, 0);
  EXPECT_EQ(path.Cur, before);
  for (const Waypoint& w : path.m_wayPoints) {
    EXPECT_EQ(w.Progress, 0.0f);
    EXPECT_EQ(w.Cur, w.Min);
  }
}

TEST(CPathwayable, NearestSegmentByMidpointTiesToTheLowerIndex) {
  CPathwayable path = MakeL();  // midpoints (5, 0) and (10, 5)
  EXPECT_EQ(path.GetNearestPoint({9, 9}), &path.m_wayPoints[1]);
  EXPECT_EQ(path.m_curIdx, 1);
  EXPECT_EQ(path.GetNearestPoint({10, 0}), &path.m_wayPoints[0]);  // both 5 away
  EXPECT_EQ(path.m_curIdx, 0);
}

TEST(CPathwayable, SetProgressPlacesTheWalkOnTheNearestSegment) {
  CPathwayable path = MakeL();
  path.SetProgress({10, 2.5f});
  EXPECT_EQ(path.m_curIdx, 1);
  EXPECT_FLOAT_EQ(path.m_wayPoints[1].Progress, 0.25f);
  EXPECT_EQ(path.m_wayPoints[0].Progress, 0.0f);
  path.SetProgress({10, 30});  // beyond the end of the nearest segment
  EXPECT_EQ(path.m_wayPoints[1].Progress, 1.0f);
  path.SetProgress({4, 1});
  EXPECT_EQ(path.m_curIdx, 0);
  EXPECT_EQ(path.m_wayPoints[1].Progress, 0.0f);  // the others were rewound
}

TEST(CPathwayable, SegmentWithCoincidingEndsGivesZeroOnThePointAndOneElsewhere) {
  const std::vector<Vec2> points{{3, 3}, {3, 3}};
  CPathwayable path(points, 1.0f);
  path.SetProgress({3, 3});
  EXPECT_EQ(path.m_wayPoints[0].Progress, 0.0f);
  path.SetProgress({4, 3});
  EXPECT_EQ(path.m_wayPoints[0].Progress, 1.0f);
}

TEST(CPathwayable, TooFewPointsMakeAnEmptyPathThatNeverMoves) {
  engine::LogCapture log;
  const std::vector<Vec2> one{{1, 1}};
  CPathwayable path(one, 1.0f);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "at least two points"));
  EXPECT_FALSE(path.Moving(1.0f, false));
  EXPECT_EQ(path.GetNearestPoint({0, 0}), nullptr);
  path.SetProgress({0, 0});
  path.Reset();
}

}  // namespace
}  // namespace vantrel
