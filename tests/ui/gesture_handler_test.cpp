#include "ui/gesture_handler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/core_test_app.h"
#include "engine/app.h"
#include "engine/behaviour.h"
#include "ui_test_util.h"

namespace vantrel {
namespace {

using engine::Vec2;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Everything a handler reported, in order, as readable lines.
struct Recorder {
  std::vector<std::string> lines;
  std::vector<engine::Connection> connections;

  static std::string V(Vec2 v) {
    return "(" + std::to_string(int(v.x)) + "," + std::to_string(int(v.y)) + ")";
  }
  void Tap(CGestureHandler& h) {
    connections.push_back(h.OnTapListeners.Connect([this](Vec2 p) { lines.push_back("tap" + V(p)); }));
  }
  void Swipes(CGestureHandler& h) {
    connections.push_back(h.OnStartSwipeListeners.Connect(
        [this](SwipeEventData e) { lines.push_back("start" + V(e.Delta) + V(e.Pos)); }));
    connections.push_back(h.OnSwipingListeners.Connect(
        [this](SwipeEventData e) { lines.push_back("swiping" + V(e.Delta) + V(e.Pos)); }));
    connections.push_back(
        h.OnEndSwipeListeners.Connect([this](SwipeEventData e) { lines.push_back("end" + V(e.Pos)); }));
  }
  void Presses(CGestureHandler& h) {
    connections.push_back(h.OnStartPressListeners.Connect([this] { lines.push_back("down"); }));
    connections.push_back(h.OnPressingListeners.Connect(
        [this](float dt) { lines.push_back("pressing " + std::to_string(dt)); }));
    connections.push_back(
        h.OnEndPressListeners.Connect([this](float t) { lines.push_back("up " + std::to_string(t)); }));
  }
};

class GestureTest : public uitest::CanvasFixture {
 protected:
  engine::Node* pad = nullptr;
  std::unique_ptr<CGestureHandler> handler;
  Recorder rec;
  // The pad fills the middle of the screen; drags run along y = 568 from x = 320.
  const Vec2 o{320.0f, 568.0f};

  void SetUp() override {
    CanvasFixture::SetUp();
    pad = AddImage(canvas, "Pad", {0, 0}, {400, 400});
    handler = std::make_unique<CGestureHandler>(*pad);
  }
  Vec2 At(float dx) const { return {o.x + dx, o.y}; }
};

TEST_F(GestureTest, TakesTheTriggerAlreadyOnTheNodeOrAddsOne) {
  EXPECT_EQ(handler->Trigger(), pad->GetBehaviour<engine::PointerTrigger>());
  engine::Node* other = AddImage(canvas, "Other", {0, 300}, {50, 50});
  auto* existing = other->AddBehaviour<engine::PointerTrigger>();
  CGestureHandler second(*other);
  EXPECT_EQ(second.Trigger(), existing);
  std::vector<engine::PointerTrigger*> triggers;
  other->GetBehaviours(triggers);
  EXPECT_EQ(triggers.size(), 1u);
}

// The engine begins the drag 12 px from the press; the swipe threshold counts from there.
TEST_F(GestureTest, DragOfFifteenPixelsOrLessEndsInATap) {
  handler->SetTappable();
  handler->SetDraggable();
  rec.Tap(*handler);
  rec.Swipes(*handler);
  Frame({uitest::Down(At(0))});
  Frame({uitest::Move(At(12))});  // begin drag
  Frame({uitest::Move(At(27))});  // exactly 15 from the begin position: not beyond
  Frame({uitest::Up(At(27))});
  EXPECT_THAT(rec.lines, ElementsAre("tap(347,568)"));
}

TEST_F(GestureTest, SwipeThereAndBack) {
  handler->SetTappable();
  handler->SetDraggable();
  rec.Tap(*handler);
  rec.Swipes(*handler);
  Frame({uitest::Down(At(0))});
  Frame({uitest::Move(At(12))});  // begin drag at x 332
  Frame({uitest::Move(At(32))});  // 20 px: the swipe starts, and this update is not a swiping one
  EXPECT_TRUE(handler->IsSwipeStarted());
  EXPECT_FALSE(handler->IsSwiping());
  Frame({uitest::Move(At(37))});  // 25 px: swiping
  Frame({uitest::Move(At(22))});  // back at 10 px: dropped
  Frame({uitest::Up(At(22))});    // the click is suppressed, the drag end ends the swipe
  EXPECT_THAT(rec.lines, ElementsAre("start(20,0)(352,568)", "swiping(5,0)(357,568)", "end(342,568)"));
  EXPECT_FALSE(handler->IsSwipeStarted());
  EXPECT_FALSE(handler->IsSwiping());

  // The state was reset: a plain tap afterwards is a tap again.
  rec.lines.clear();
  Frame({uitest::Down(At(0)), uitest::Up(At(0))});
  EXPECT_THAT(rec.lines, ElementsAre("tap(320,568)"));
}

// One node, one swipe: a second finger on the node while the first swipes is not part of the gesture,
// neither its moves nor its release; every record of the swipe says where the first finger went down.
TEST_F(GestureTest, ASecondFingerOnTheNodeDoesNotJoinOrEndTheSwipe) {
  handler->SetTappable();
  handler->SetDraggable();
  rec.Tap(*handler);
  rec.Swipes(*handler);
  std::vector<Vec2> pressed;
  auto press = [&pressed](SwipeEventData e) { pressed.push_back(e.PressPos); };
  const engine::Connection start = handler->OnStartSwipeListeners.Connect(press);
  const engine::Connection swiping = handler->OnSwipingListeners.Connect(press);
  const engine::Connection end = handler->OnEndSwipeListeners.Connect(press);
  const Vec2 second{o.x, o.y + 100};
  Frame({uitest::Down(At(0), 1)});
  Frame({uitest::Move(At(12), 1)});
  Frame({uitest::Move(At(32), 1), uitest::Down(second, 2)});  // the swipe starts
  Frame({uitest::Move(second + Vec2{0, 40}, 2)});
  Frame({uitest::Move(At(40), 1), uitest::Move(second + Vec2{0, 80}, 2)});
  Frame({uitest::Up(second + Vec2{0, 80}, 2)});
  EXPECT_TRUE(handler->IsSwipeStarted());  // the first finger is still swiping
  Frame({uitest::Move(At(50), 1)});
  Frame({uitest::Up(At(50), 1)});
  EXPECT_THAT(rec.lines, ElementsAre("start(20,0)(352,568)", "swiping(8,0)(360,568)",
                                     "swiping(10,0)(370,568)", "end(370,568)"));
  EXPECT_THAT(pressed, ElementsAre(At(0), At(0), At(0), At(0)));

  // Both fingers gone, the next drag is anyone's again.
  rec.lines.clear();
  Frame({uitest::Down(second, 2)});
  Frame({uitest::Move(second + Vec2{0, 12}, 2)});
  Frame({uitest::Move(second + Vec2{0, 32}, 2)});
  Frame({uitest::Up(second + Vec2{0, 32}, 2)});
  EXPECT_THAT(rec.lines, ElementsAre("start(0,20)(320,700)", "end(320,700)"));
}

TEST_F(GestureTest, SwipingSubscribersAloneNeverSwipe) {
  handler->SetTappable();
  handler->SetDraggable();
  std::vector<std::string> got;
  const engine::Connection swiping =
      handler->OnSwipingListeners.Connect([&got](SwipeEventData) { got.push_back("swiping"); });
  const engine::Connection end =
      handler->OnEndSwipeListeners.Connect([&got](SwipeEventData) { got.push_back("end"); });
  const engine::Connection tap = handler->OnTapListeners.Connect([&got](Vec2) { got.push_back("tap"); });
  Frame({uitest::Down(At(0))});
  for (float x = 12; x <= 120; x += 12) Frame({uitest::Move(At(x))});
  EXPECT_FALSE(handler->IsSwipeStarted());
  Frame({uitest::Up(At(120))});
  // No swipe ever started, so nothing suppressed the click that the release delivered over the pad.
  EXPECT_THAT(got, ElementsAre("tap"));
}

TEST_F(GestureTest, OnlyTheEnabledGesturesArrive) {
  rec.Tap(*handler);
  rec.Swipes(*handler);
  rec.Presses(*handler);
  handler->SetPressable();  // no taps, no drags
  Frame({uitest::Down(At(0))});
  Frame({uitest::Move(At(12))});
  Frame({uitest::Move(At(60))});
  Frame({uitest::Up(At(60))});
  EXPECT_THAT(rec.lines, ElementsAre("down", "up 0.000000"));
}

TEST_F(GestureTest, RepeatedSetTappableStillDeliversEachClickOnce) {
  handler->SetTappable();
  handler->SetTappable();
  handler->SetTappable();
  rec.Tap(*handler);
  Frame({uitest::Down(At(0)), uitest::Up(At(0))});
  EXPECT_THAT(rec.lines, ElementsAre("tap(320,568)"));
  EXPECT_EQ(handler->Trigger()->FindEntry(engine::PointerEventKind::Click)->listeners.ConnectionCount(), 1u);
}

TEST_F(GestureTest, ReleaseOffTheNodeIsNoTapButStillEndsThePress) {
  handler->SetTappable();
  handler->SetPressable();
  rec.Tap(*handler);
  rec.Presses(*handler);
  Frame({uitest::Down(At(0))});
  handler->UpdateHandler(0.25f);
  Frame({uitest::Up(At(290))});  // outside the 400-wide pad
  EXPECT_THAT(rec.lines, ElementsAre("down", "pressing 0.250000", "up 0.250000"));
}

TEST_F(GestureTest, PressTimeIsKeptUntilSomeoneHearsTheEnd) {
  handler->SetPressable();
  Frame({uitest::Down(At(0))});
  handler->UpdateHandler(0.1f);
  handler->UpdateHandler(0.1f);
  Frame({uitest::Up(At(0))});
  EXPECT_FLOAT_EQ(handler->PressTime(), 0.2f);  // nobody listened: neither reported nor reset

  std::vector<float> ends;
  const engine::Connection end =
      handler->OnEndPressListeners.Connect([&ends](float t) { ends.push_back(t); });
  Frame({uitest::Down(At(0))});
  handler->UpdateHandler(0.1f);
  Frame({uitest::Up(At(0))});
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_FLOAT_EQ(ends[0], 0.3f);
  EXPECT_FLOAT_EQ(handler->PressTime(), 0.0f);
}

TEST_F(GestureTest, ADestroyedHandlerHearsNothingMore) {
  handler->SetTappable();
  handler->SetDraggable();
  handler->SetPressable();
  handler.reset();  // the trigger stays on the node with the old subscriptions
  Frame({uitest::Down(At(0))});
  Frame({uitest::Move(At(40))});
  Frame({uitest::Move(At(80))});
  Frame({uitest::Up(At(80))});
  EXPECT_THAT(rec.lines, IsEmpty());
}

// The pad is switched off under a swiping finger, so the swipe's end is lost; the next drag ends it
// first. A listener of that end may destroy the handler: the new drag then goes nowhere, and nothing
// touches the handler afterwards (a memory checker sees to that).
TEST_F(GestureTest, AListenerOfALostSwipesEndMayDestroyTheHandler) {
  handler->SetDraggable();
  rec.Swipes(*handler);
  const engine::Connection destroyer =
      handler->OnEndSwipeListeners.Connect([this](SwipeEventData) { handler.reset(); });
  Frame({uitest::Down(At(0))});
  Frame({uitest::Move(At(12))});
  Frame({uitest::Move(At(32))});  // the swipe starts
  pad->SetActive(false);
  Frame({uitest::Up(At(32))});  // unheard
  pad->SetActive(true);
  ASSERT_TRUE(handler->IsSwipeStarted());

  Frame({uitest::Down(At(0))});
  Frame({uitest::Move(At(12))});  // begins a drag: the lost one ends, and the handler with it
  EXPECT_EQ(handler, nullptr);
  Frame({uitest::Move(At(40))});
  Frame({uitest::Up(At(40))});
  EXPECT_THAT(rec.lines, ElementsAre("start(20,0)(352,568)", "end(352,568)"));  // where it was last seen
}

TEST_F(GestureTest, ListenersMayUnsubscribeWhileBeingCalled) {
  handler->SetTappable();
  std::vector<std::string> got;
  engine::Connection a;
  a = handler->OnTapListeners.Connect([&](Vec2) {
    got.push_back("a");
    a.Disconnect();
    a = handler->OnTapListeners.Connect([&](Vec2) { got.push_back("a2"); });
  });
  const engine::Connection b = handler->OnTapListeners.Connect([&](Vec2) { got.push_back("b"); });
  Frame({uitest::Down(At(0)), uitest::Up(At(0))});
  EXPECT_THAT(got, ElementsAre("a", "b"));  // the newcomer waits for the next tap
  got.clear();
  Frame({uitest::Down(At(0)), uitest::Up(At(0))});
  EXPECT_THAT(got, ElementsAre("b", "a2"));
}

// --- presses through the whole frame loop -------------------------------------------------------

// The owner of a handler, as a pretend object is: it updates the handler once per frame.
class PressOwner : public engine::Behaviour {
  QF_BEHAVIOUR(PressOwner)

 public:
  std::unique_ptr<CGestureHandler> handler;
  std::vector<std::string> lines;
  std::vector<engine::Connection> connections;

 protected:
  void Awake() override {
    handler = std::make_unique<CGestureHandler>(*node());
    handler->SetPressable();
    connections.push_back(handler->OnStartPressListeners.Connect([this] { lines.push_back("start"); }));
    connections.push_back(handler->OnPressingListeners.Connect(
        [this](float dt) { lines.push_back("pressing " + std::to_string(dt)); }));
    connections.push_back(handler->OnEndPressListeners.Connect(
        [this](float t) { lines.push_back("end " + std::to_string(t)); }));
  }
  void Update(float dt) override { handler->UpdateHandler(dt); }
};

TEST(GesturePressLoop, ThreeFramePressReportsEachFrameThenTheTotal) {
  coretest::TestApp t;
  t.Content("build.json", R"({ "scenes": [] })");
  t.backend().clock.SetDelta(0.1f);
  engine::App& app = t.Start();
  engine::Node* canvas = app.world().CreateRoot("Canvas");
  canvas->AddBehaviour<engine::CanvasScaler>();
  engine::Node* button = canvas->AddChild("Button");
  button->rect().sizeDelta = {200, 200};
  button->AddBehaviour<engine::Image>();
  auto* owner = button->AddBehaviour<PressOwner>();

  t.backend().input.Hold(1, {320, 568}, 3);  // down in frame 1, up in frame 4
  app.Run(6);
  EXPECT_THAT(owner->lines, ElementsAre("start", "pressing 0.100000", "pressing 0.100000",
                                        "pressing 0.100000", "end 0.300000"));
}

// --- swipe event data ---------------------------------------------------------------------------

struct SwipeCase {
  Vec2 delta;
  SwipeAxis axis;
  int direction;
};

class SwipeEventDataTest : public ::testing::TestWithParam<SwipeCase> {};

TEST_P(SwipeEventDataTest, AxisAndDirection) {
  const SwipeCase c = GetParam();
  const SwipeEventData ev(c.delta, {100, 100});
  EXPECT_EQ(ev.Axis(), c.axis);
  EXPECT_EQ(ev.Direction(), c.direction);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SwipeEventDataTest,
    ::testing::Values(SwipeCase{{3, -3}, SwipeAxis::Vertical, 1},  // a tie is vertical; downward is +1
                      SwipeCase{{0, 4}, SwipeAxis::Vertical, -1},  // upward is -1
                      SwipeCase{{1, -4}, SwipeAxis::Vertical, 1}, SwipeCase{{5, 1}, SwipeAxis::Horizontal, 1},
                      SwipeCase{{-5, 4.9f}, SwipeAxis::Horizontal, -1},
                      SwipeCase{{-2, 2}, SwipeAxis::Vertical, -1},
                      SwipeCase{{0, 0}, SwipeAxis::Vertical, 0}));

}  // namespace
}  // namespace vantrel
