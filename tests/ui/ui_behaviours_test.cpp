// The small UI behaviours: the drag-to-scroll panel, the follower, the alert, the draggables and the
// mask, each in a bare world driven frame by frame with the engine's pointer dispatch.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/authored_call.h"
#include "engine/log.h"
#include "engine/pointer_trigger.h"
#include "engine/type_registry.h"
#include "ui/ui_alert.h"
#include "ui/ui_draggable.h"
#include "ui/ui_mask.h"
#include "ui/ui_parallax.h"
#include "ui/ui_scrollable.h"
#include "ui/ui_types.h"
#include "ui_test_util.h"

namespace vantrel {
namespace {

using engine::Vec2;
using ::testing::ElementsAre;
constexpr float kDt = 1.0f / 60.0f;

class UiBehaviourTest : public uitest::CanvasFixture {
 protected:
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Update(kDt);
  }
  // A swipe along x through the dispatcher: the drag begins 12 px from `from`, the swipe starts 20 px
  // later, then one swiping update brings the finger `dx` further.
  void SwipeX(Vec2 from, float dx) {
    const float s = dx < 0 ? -1.0f : 1.0f;
    Frame({uitest::Down(from)});
    Frame({uitest::Move(from + Vec2{12 * s, 0})});
    Frame({uitest::Move(from + Vec2{32 * s, 0})});
    Frame({uitest::Move(from + Vec2{32 * s + dx, 0})});
    Frame({uitest::Up(from + Vec2{32 * s + dx, 0})});
  }
};

// --- UIScrollable ------------------------------------------------------------------------------

struct RangeCase {
  const char* name;
  Vec2 refSize;
  Vec2 refPos;
  float dragX;     // screen pixels, at scale 1
  float startX;    // x after the first update: m_limits[0].x
  float draggedX;  // x after the drag
};

class UIScrollableRangeTest : public UiBehaviourTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(UIScrollableRangeTest, RangeFollowsTheReferenceAndTheRoot) {
  const RangeCase c = GetParam();
  engine::Node* ref = AddNode(canvas, "Ref", c.refPos, c.refSize);
  engine::Node* panel = AddImage(canvas, "Panel", {0, 0}, {640, 1136});
  auto* sc = panel->AddBehaviour<UIScrollable>();
  sc->m_reference = engine::NodeRef(ref);
  sc->m_axis = ScrollAxis::Horizontal;
  Step();
  EXPECT_FLOAT_EQ(panel->rect().anchoredPosition.x, c.startX);
  SwipeX(Screen({0, 0}), c.dragX);
  EXPECT_FLOAT_EQ(panel->rect().anchoredPosition.x, c.draggedX);
  EXPECT_EQ(panel->rect().anchoredPosition.y, 0.0f);
}

// The root is 640 wide. e = |ref width - 640|, r = ref x; limits (e/2 - r, e/2 + r); x stays in
// [r - e/2, r + e/2].
INSTANTIATE_TEST_SUITE_P(
    Cases, UIScrollableRangeTest,
    ::testing::Values(RangeCase{"SameSizeAsRoot", {640, 1136}, {0, 0}, -100, 0, 0},
                      RangeCase{"SameSizeDragRight", {640, 1136}, {0, 0}, 100, 0, 0},
                      RangeCase{"WiderMovesWithTheFinger", {1000, 1136}, {0, 0}, -100, 180, 80},
                      RangeCase{"WiderClampsLow", {1000, 1136}, {0, 0}, -500, 180, -180},
                      RangeCase{"WiderClampsHigh", {1000, 1136}, {0, 0}, 100, 180, 180},
                      RangeCase{"OffCentreReference", {1000, 1136}, {50, 0}, -400, 130, -130}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiBehaviourTest, UIScrollableRecomputesOnlyWhenTheRootSizeChanges) {
  engine::Node* ref = AddNode(canvas, "Ref", {0, 0}, {1000, 1500});
  engine::Node* panel = AddImage(canvas, "Panel", {0, 0}, {640, 1136});
  auto* sc = panel->AddBehaviour<UIScrollable>();
  sc->m_reference = engine::NodeRef(ref);
  Step();
  EXPECT_FLOAT_EQ(sc->Limits()[0].x, 180);
  SwipeX(Screen({0, 0}), -100);
  EXPECT_FLOAT_EQ(panel->rect().anchoredPosition.x, 80);
  Step(3);  // same root size: the content stays where the finger left it
  EXPECT_FLOAT_EQ(panel->rect().anchoredPosition.x, 80);

  // A wider screen in landscape: expand mode keeps the reference height, so the root grows wider.
  SetScreen({2272, 1136});
  const float rootWidth = canvas->rect().RectSize().x;
  ASSERT_GT(rootWidth, 640.0f);
  Step();
  const float e = std::fabs(1000 - rootWidth);
  EXPECT_FLOAT_EQ(sc->Limits()[0].x, e / 2);
  EXPECT_FLOAT_EQ(panel->rect().anchoredPosition.x, e / 2);
}

TEST_F(UiBehaviourTest, UIScrollableBothAxesPlacesYAtTheVerticalLimit) {
  engine::Node* ref = AddNode(canvas, "Ref", {20, -30}, {1000, 1500});
  engine::Node* panel = AddImage(canvas, "Panel", {0, 0}, {640, 1136});
  auto* sc = panel->AddBehaviour<UIScrollable>();
  sc->m_reference = engine::NodeRef(ref);
  sc->m_axis = ScrollAxis::Both;
  Step();
  // x: e = 360, r = 20 -> (160, 200); y: e = 364, r = -30 -> (212, 152).
  EXPECT_FLOAT_EQ(sc->Limits()[0].x, 160);
  EXPECT_FLOAT_EQ(sc->Limits()[0].y, 200);
  EXPECT_FLOAT_EQ(sc->Limits()[1].x, 212);
  EXPECT_FLOAT_EQ(sc->Limits()[1].y, 152);
  EXPECT_FLOAT_EQ(panel->rect().anchoredPosition.x, 160);
  EXPECT_FLOAT_EQ(panel->rect().anchoredPosition.y, 152);
  // A diagonal swiping update moves both coordinates, each clamped on its own.
  const Vec2 o = Screen({0, 0});
  Frame({uitest::Down(o)});
  Frame({uitest::Move(o + Vec2{-12, -12})});
  Frame({uitest::Move(o + Vec2{-32, -32})});
  Frame({uitest::Move(o + Vec2{-132, -1032})});
  Frame({uitest::Up(o + Vec2{-132, -1032})});
  EXPECT_FLOAT_EQ(panel->rect().anchoredPosition.x, 60);
  EXPECT_FLOAT_EQ(panel->rect().anchoredPosition.y, -212);
}

TEST_F(UiBehaviourTest, UIScrollableWithoutReferenceLogsAndStaysPut) {
  engine::LogCapture log;
  engine::Node* panel = AddImage(canvas, "Panel", {5, 5}, {640, 1136});
  panel->AddBehaviour<UIScrollable>();
  Step();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "m_reference"));
  SwipeX(Screen({0, 0}), -100);
  Step();
  EXPECT_EQ(panel->rect().anchoredPosition, (Vec2{5, 5}));
}

// --- UIParallax --------------------------------------------------------------------------------

class UIParallaxTest : public UiBehaviourTest {
 protected:
  engine::Node* ref = nullptr;
  engine::Node* follower = nullptr;
  UIParallax* parallax = nullptr;
  void SetUp() override {
    UiBehaviourTest::SetUp();
    ref = AddNode(canvas, "Ref", {0, 0}, {10, 10});
    follower = AddNode(canvas, "Follower", {0, 50}, {10, 10});
    parallax = follower->AddBehaviour<UIParallax>();
    parallax->m_reference = engine::NodeRef(ref);
    parallax->m_offset = {0, 50};
    Step();
  }
};

TEST_F(UIParallaxTest, CatchesUpWithAJumpWithinTheCatchUpTime) {
  EXPECT_FALSE(parallax->IsChasing());
  ref->rect().anchoredPosition = {100, 0};
  Step(4);  // 4/60 s < 0.08 s: on the way
  EXPECT_GT(follower->rect().anchoredPosition.x, 50);
  EXPECT_LT(follower->rect().anchoredPosition.x, 100);
  Step();  // 5/60 s passes 0.08 s: exactly there
  EXPECT_EQ(follower->rect().anchoredPosition, (Vec2{100, 50}));
  Step(2);
  EXPECT_FALSE(parallax->IsChasing());
  EXPECT_EQ(follower->rect().anchoredPosition, (Vec2{100, 50}));
}

TEST_F(UIParallaxTest, AGapOfOneUnitOrLessIsNotChased) {
  ref->rect().anchoredPosition = {0.6f, 0.8f};  // exactly 1 unit away
  Step(10);
  EXPECT_FALSE(parallax->IsChasing());
  EXPECT_EQ(follower->rect().anchoredPosition, (Vec2{0, 50}));
}

TEST_F(UIParallaxTest, TrailsAReferenceThatKeepsMoving) {
  for (int i = 1; i <= 30; ++i) {
    ref->rect().anchoredPosition = {10.0f * i, 0};
    Step();
    const float gap = 10.0f * i - follower->rect().anchoredPosition.x;
    ASSERT_GT(gap, 0.0f);
    ASSERT_LT(gap, 50.0f);  // a few frames behind at most
  }
  Step(6);
  EXPECT_EQ(follower->rect().anchoredPosition, (Vec2{300, 50}));
}

// --- UIAlert -----------------------------------------------------------------------------------

class UIAlertTest : public UiBehaviourTest {
 protected:
  engine::Node* panel = nullptr;
  engine::Node* yes = nullptr;
  engine::Node* no = nullptr;
  UIAlert* alert = nullptr;

  void SetUp() override {
    UiBehaviourTest::SetUp();
    panel = AddNode(canvas, "Alert", {0, 0}, {500, 400});
    alert = panel->AddBehaviour<UIAlert>();
    auto* title = AddNode(panel, "Title", {0, 150}, {400, 60})->AddBehaviour<engine::Text>();
    auto* desc = AddNode(panel, "Desc", {0, 50}, {400, 100})->AddBehaviour<engine::Text>();
    alert->m_title = engine::Ref<engine::Text>(title);
    alert->m_desc = engine::Ref<engine::Text>(desc);
    yes = AddButton("Yes", {-120, -120}, "OnYes");
    no = AddButton("No", {120, -120}, "OnNo");
    alert->m_buttonYes = engine::NodeRef(yes);
    alert->m_buttonNo = engine::NodeRef(no);
    alert->InitAlert();
  }
  // A button wired in the scene's way: an authored call to the alert's method.
  engine::Node* AddButton(const std::string& name, Vec2 pos, const std::string& method) {
    engine::Node* n = AddImage(panel, name, pos, {200, 100});
    auto* b = n->AddBehaviour<engine::Button>();
    engine::AuthoredCall call;
    call.target = engine::Ref<engine::Behaviour>(alert);
    call.method = method;
    b->onClick.calls.push_back(call);
    return n;
  }
  void TapNode(engine::Node* n) {
    const Vec2 p = n->rect().WorldPosition();
    Frame({uitest::Down(p), uitest::Up(p)});
  }
};

TEST_F(UIAlertTest, TitleAndOnlyAYesCallbackShowOneButtonThatAnswersOnce) {
  EXPECT_FALSE(panel->activeSelf());
  int answered = 0;
  alert->Show(true).SetTitle("Rate us?").BindYes([&answered] { ++answered; });
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(alert->m_title->text, "Rate us?");
  EXPECT_TRUE(yes->activeSelf());
  EXPECT_FALSE(no->activeSelf());

  TapNode(no);  // hidden: the tap finds nothing there
  EXPECT_EQ(answered, 0);
  EXPECT_TRUE(panel->activeSelf());

  TapNode(yes);
  EXPECT_EQ(answered, 1);
  EXPECT_FALSE(panel->activeSelf());
  TapNode(yes);  // the alert is hidden, and its callback was dropped
  alert->OnYes();
  EXPECT_EQ(answered, 1);
}

TEST_F(UIAlertTest, ShowingClearsWhatTheLastShowingSet) {
  int yesCalls = 0;
  int noCalls = 0;
  alert->Show(true).SetTitle("A").SetDescription("B").BindYes([&] { ++yesCalls; }).BindNo([&] { ++noCalls; });
  EXPECT_TRUE(no->activeSelf());
  alert->Show(true);
  EXPECT_EQ(alert->m_title->text, "");
  EXPECT_EQ(alert->m_desc->text, "");
  EXPECT_FALSE(yes->activeSelf());
  EXPECT_FALSE(no->activeSelf());
  alert->OnYes();
  alert->OnNo();
  EXPECT_EQ(yesCalls + noCalls, 0);
  EXPECT_FALSE(panel->activeSelf());
}

TEST_F(UIAlertTest, ACallbackMayReuseTheAlertWhileItRuns) {
  std::vector<std::string> got;
  alert->Show(true).BindNo([&] {
    got.push_back("no");
    alert->Show(true).SetTitle("Sure?");  // clears, and so drops this very callback, while it runs
  });
  TapNode(no);
  EXPECT_THAT(got, ElementsAre("no"));
  EXPECT_FALSE(panel->activeSelf());  // the answer hides the alert after its callback
}

// --- UIDraggable and UIFoodDraggable -------------------------------------------------------------

struct DragCase {
  const char* name;
  Vec2 screen;  // the screen size: the reference size, or twice it (root scale 2)
  float step;   // finger pixels per frame, along a 3:4 diagonal
  bool food;
};

void PrintTo(const DragCase& c, std::ostream* os) {
  *os << c.name;
}

class UIDraggableTest : public UiBehaviourTest, public ::testing::WithParamInterface<DragCase> {};

// From the update that starts the swipe on, the point where the element was taken stays under the
// finger: the movement before the swipe began is made up at once, at any root scale.
TEST_P(UIDraggableTest, TheGrabbedPointStaysUnderTheFinger) {
  const DragCase c = GetParam();
  SetScreen(c.screen);
  engine::Node* toy = AddImage(canvas, "Toy", {40, -30}, {200, 200});
  UIDraggable* drag = c.food ? toy->AddBehaviour<UIFoodDraggable>() : toy->AddBehaviour<UIDraggable>();
  const Vec2 grabOffset{50, 35};  // screen pixels from the element's centre
  const Vec2 press = toy->rect().WorldPosition() + grabOffset;
  const Vec2 dir{0.6f, 0.8f};
  Frame({uitest::Down(press)});
  Vec2 finger = press;
  for (int i = 1; static_cast<float>(i) * c.step <= 280.0f; ++i) {
    finger = press + dir * (c.step * static_cast<float>(i));
    Frame({uitest::Move(finger)});
    if (!drag->GestureHandler()->IsSwipeStarted()) continue;
    SCOPED_TRACE("after " + std::to_string(i) + " steps");
    EXPECT_NEAR(toy->rect().WorldPosition().x, finger.x - grabOffset.x, 1.0f);
    EXPECT_NEAR(toy->rect().WorldPosition().y, finger.y - grabOffset.y, 1.0f);
  }
  EXPECT_TRUE(drag->GestureHandler()->IsSwipeStarted());
  Frame({uitest::Up(finger)});
  EXPECT_NEAR(toy->rect().WorldPosition().x, finger.x - grabOffset.x, 1.0f);
  EXPECT_NEAR(toy->rect().WorldPosition().y, finger.y - grabOffset.y, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, UIDraggableTest,
                         ::testing::Values(DragCase{"Step5", {640, 1136}, 5, false},
                                           DragCase{"Step40", {640, 1136}, 40, false},
                                           DragCase{"Step140", {640, 1136}, 140, false},
                                           DragCase{"Scale2Step5", {1280, 2272}, 5, false},
                                           DragCase{"Scale2Step140", {1280, 2272}, 140, false},
                                           DragCase{"FoodStep5", {640, 1136}, 5, true},
                                           DragCase{"FoodStep140", {640, 1136}, 140, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiBehaviourTest, UIDraggableHasNoLimits) {
  engine::Node* toy = AddImage(canvas, "Toy", {250, 0}, {200, 200});
  toy->AddBehaviour<UIDraggable>();
  const Vec2 o = Screen({250, 0});
  Frame({uitest::Down(o)});
  Frame({uitest::Move(o + Vec2{12, 0})});
  Frame({uitest::Move(o + Vec2{32, 0})});
  for (int i = 1; i <= 10; ++i) Frame({uitest::Move(o + Vec2{32.0f + 100.0f * i, 0})});
  Frame({uitest::Up(o + Vec2{1032, 0})});
  EXPECT_EQ(toy->rect().anchoredPosition, (Vec2{250 + 1032, 0}));
}

TEST_F(UiBehaviourTest, UIFoodDraggableComesToTheFrontWhenADragStarts) {
  engine::Node* food = AddImage(canvas, "Food", {0, 0}, {200, 200});
  food->AddBehaviour<UIFoodDraggable>();
  AddImage(canvas, "Plate", {400, 400}, {50, 50});
  AddImage(canvas, "Cup", {-400, 400}, {50, 50});
  EXPECT_EQ(food->SiblingIndex(), 0u);
  const Vec2 o = Screen({0, 0});
  Frame({uitest::Down(o)});
  Frame({uitest::Move(o + Vec2{12, 0})});
  EXPECT_EQ(food->SiblingIndex(), 0u);  // a drag that has not become a swipe yet
  Frame({uitest::Move(o + Vec2{32, 0})});
  EXPECT_EQ(food->SiblingIndex(), 2u);
  Frame({uitest::Up(o + Vec2{32, 0})});
  EXPECT_EQ(food->rect().anchoredPosition, (Vec2{32, 0}));
}

// --- UIMask ------------------------------------------------------------------------------------

TEST_F(UiBehaviourTest, UIMaskClipsTouchesToItsNode) {
  engine::Node* window = AddNode(canvas, "Window", {0, 0}, {200, 200});
  window->AddBehaviour<UIMask>();
  AddImage(window, "Picture", {0, 0}, {600, 600});
  // Before it starts the picture catches touches outside the window too.
  EXPECT_NE(engine::Input::HitTest(world, Screen({250, 0})), nullptr);
  Step();
  std::vector<engine::RectMask*> masks;
  window->GetBehaviours(masks);
  EXPECT_EQ(masks.size(), 1u);
  EXPECT_EQ(engine::Input::HitTest(world, Screen({250, 0})), nullptr);
  EXPECT_NE(engine::Input::HitTest(world, Screen({50, 0})), nullptr);
}

TEST(UiTypes, EveryBehaviourIsRegisteredUnderItsName) {
  engine::TypeRegistry registry;
  RegisterUiTypes(registry);
  for (const char* name :
       {"UIScrollable", "UIParallax", "UIAlert", "UIDraggable", "UIFoodDraggable", "UIMask"}) {
    auto b = registry.Create(name);
    ASSERT_NE(b, nullptr) << name;
    EXPECT_EQ(b->TypeName(), name);
  }
  EXPECT_TRUE(registry.IsA(registry.Create("UIFoodDraggable").get(), "UIDraggable"));
}

}  // namespace
}  // namespace vantrel
