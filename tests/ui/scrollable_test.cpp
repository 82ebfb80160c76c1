#include "ui/scrollable.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/log.h"
#include "ui/gesture_handler.h"
#include "ui_test_util.h"

namespace vantrel {
namespace {

using engine::Vec2;
constexpr float kDt = 1.0f / 60.0f;

class ScrollableTest : public uitest::CanvasFixture {
 protected:
  engine::Node* content = nullptr;
  void SetUp() override {
    CanvasFixture::SetUp();
    content = AddImage(canvas, "Content", {0, 0}, {600, 600});
  }
  Vec2 RootScale() const { return {canvas->rect().localScale.x, canvas->rect().localScale.y}; }
};

// Released at 300 units per second: after one second about 300 * 0.135 remain; it stops once below
// 1, and never leaves its limits, whether they are far away or close enough to be hit on the way.
struct CoastCase {
  Vec2 limit;
  float velocity;
};
class ScrollableCoastTest : public ScrollableTest, public ::testing::WithParamInterface<CoastCase> {};

TEST_P(ScrollableCoastTest, SlowsByTheDecelerationRateAndStops) {
  const CoastCase c = GetParam();
  CScrollable s(&content->rect(), 0, c.limit, RootScale());
  s.m_velocity = {c.velocity, 0};
  int frames = 0;
  for (; frames < 60; ++frames) {
    s.UpdateScroll(kDt);
    ASSERT_GE(content->rect().anchoredPosition.x, c.limit.x);
    ASSERT_LE(content->rect().anchoredPosition.x, c.limit.y);
  }
  EXPECT_NEAR(s.m_velocity.x, c.velocity * 0.135f, std::fabs(c.velocity) * 1e-4f);
  // 300 * 0.135^t falls below 1 after t = ln 300 / ln(1 / 0.135), about 2.85 s.
  while (s.m_velocity.x != 0.0f && frames < 1000) {
    s.UpdateScroll(kDt);
    ++frames;
    ASSERT_GE(content->rect().anchoredPosition.x, c.limit.x);
    ASSERT_LE(content->rect().anchoredPosition.x, c.limit.y);
  }
  const float stopTime = std::log(std::fabs(c.velocity)) / std::log(1.0f / 0.135f);
  EXPECT_NEAR(frames * kDt, stopTime, 2 * kDt);
  const float rest = content->rect().anchoredPosition.x;
  for (int i = 0; i < 10; ++i) s.UpdateScroll(kDt);
  EXPECT_EQ(content->rect().anchoredPosition.x, rest);
  EXPECT_EQ(content->rect().anchoredPosition.y, 0.0f);  // the other coordinate is never touched
}

INSTANTIATE_TEST_SUITE_P(Cases, ScrollableCoastTest,
                         ::testing::Values(CoastCase{{-1000, 1000}, 300}, CoastCase{{-1000, 1000}, -300},
                                           CoastCase{{-40, 40}, 300}, CoastCase{{-40, 40}, -300}));

TEST_F(ScrollableTest, CoastingDistanceMatchesTheDecay) {
  CScrollable s(&content->rect(), 1, {-5000, 5000}, RootScale());
  s.m_velocity = {0, 300};
  while (s.m_velocity.y != 0.0f) s.UpdateScroll(kDt);
  // Each frame multiplies by r = 0.135^dt before moving, so the path is the geometric sum
  // 300 dt (r + r^2 + ...) up to the frame where the speed falls below 1.
  double expected = 0.0;
  double v = 300.0;
  const double r = std::pow(0.135, double(kDt));
  while (true) {
    v *= r;
    if (v < 1.0) break;
    expected += v * kDt;
  }
  EXPECT_NEAR(content->rect().anchoredPosition.y, expected, 0.05);
  EXPECT_EQ(content->rect().anchoredPosition.x, 0.0f);
}

struct ScrollCase {
  int axis;
  Vec2 screen;  // screen size; the reference resolution gives scale 1
  Vec2 delta;   // screen pixels
  Vec2 expected;
};
class ScrollableOnScrollTest : public ScrollableTest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(ScrollableOnScrollTest, MovesAlongItsAxisInCanvasUnits) {
  const ScrollCase c = GetParam();
  SetScreen(c.screen);
  CScrollable s(&content->rect(), c.axis, {-100, 100}, RootScale());
  s.OnScroll(c.delta);
  EXPECT_FLOAT_EQ(content->rect().anchoredPosition.x, c.expected.x);
  EXPECT_FLOAT_EQ(content->rect().anchoredPosition.y, c.expected.y);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScrollableOnScrollTest,
    ::testing::Values(ScrollCase{0, {640, 1136}, {30, 40}, {30, 0}},   // x only
                      ScrollCase{1, {640, 1136}, {30, 40}, {0, 40}},   // y only
                      ScrollCase{0, {1280, 2272}, {30, 40}, {15, 0}},  // root scale 2: half the delta
                      ScrollCase{1, {1280, 2272}, {30, -40}, {0, -20}},
                      ScrollCase{0, {640, 1136}, {250, 0}, {100, 0}},       // clamped high
                      ScrollCase{1, {1280, 2272}, {0, -900}, {0, -100}}));  // clamped low

// An owner wires a gesture handler to the scroller, as the scrolling components do; the finger moves
// through the engine's pointer dispatch on a screen at twice the reference resolution.
TEST_F(ScrollableTest, DragAtRootScaleTwoMovesHalfTheScreenDeltaAndFlings) {
  SetScreen({1280, 2272});
  CScrollable s(&content->rect(), 0, {-1000, 1000}, RootScale());
  CGestureHandler h(*content);
  h.SetDraggable();
  const engine::Connection start =
      h.OnStartSwipeListeners.Connect([&s](SwipeEventData) { s.OnBeginScroll(); });
  const engine::Connection swiping =
      h.OnSwipingListeners.Connect([&s](SwipeEventData e) { s.OnScroll(e.Delta); });
  const engine::Connection end = h.OnEndSwipeListeners.Connect([&s](SwipeEventData) { s.OnEndScroll(); });

  const Vec2 o = Screen({0, 0});
  Frame({uitest::Down(o)});
  s.UpdateScroll(kDt);
  Frame({uitest::Move(o + Vec2{12, 0})});  // drag begins
  s.UpdateScroll(kDt);
  Frame({uitest::Move(o + Vec2{32, 0})});  // swipe starts
  s.UpdateScroll(kDt);
  EXPECT_TRUE(s.IsScrolling());
  EXPECT_EQ(content->rect().anchoredPosition.x, 0.0f);
  for (int i = 1; i <= 30; ++i) {
    Frame({uitest::Move(o + Vec2{32.0f + 10.0f * i, 0})});
    s.UpdateScroll(kDt);
  }
  EXPECT_FLOAT_EQ(content->rect().anchoredPosition.x, 150.0f);  // 300 screen px at scale 2
  // 5 units a frame is 300 units per second; the estimate closes 2 dt of the gap each frame.
  EXPECT_NEAR(s.m_velocity.x, 300.0 * (1.0 - std::pow(1.0 - 2.0 * kDt, 30)), 0.1);
  Frame({uitest::Up(o + Vec2{332, 0})});
  EXPECT_FALSE(s.IsScrolling());
  const float released = content->rect().anchoredPosition.x;
  s.UpdateScroll(kDt);
  EXPECT_GT(content->rect().anchoredPosition.x, released);  // it coasts on
}

TEST_F(ScrollableTest, AnAxisOtherThanXOrYIsLoggedAndLeavesTheContentAlone) {
  engine::LogCapture log;
  CScrollable s(&content->rect(), 2, {-100, 100}, RootScale());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "invalid axis"));
  s.m_velocity = {300, 300};
  s.OnScroll({50, 50});
  s.UpdateScroll(kDt);
  EXPECT_EQ(content->rect().anchoredPosition, (Vec2{0, 0}));
}

TEST_F(ScrollableTest, AFrameWithoutTimeDoesNotBreakTheVelocity) {
  CScrollable s(&content->rect(), 0, {-100, 100}, RootScale());
  s.OnBeginScroll();
  s.OnScroll({10, 0});
  s.UpdateScroll(0.0f);
  EXPECT_TRUE(std::isfinite(s.m_velocity.x));
  s.UpdateScroll(kDt);
  EXPECT_TRUE(std::isfinite(s.m_velocity.x));
}

}  // namespace
}  // namespace vantrel
