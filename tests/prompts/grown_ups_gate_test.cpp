// The grown-ups' gate of the real content, in the real menu, driven through the engine's pointer
// dispatch: a grown-up passes it by holding the three shapes shown in order; anything else closes it
// and the link stays closed. Shapes are drawn afresh each time, the order reads right to left in
// Arabic, and the back key closes the gate without reaching the scene behind it.

#include "prompts/grown_ups_gate.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/game_types.h"
#include "core/core_test_app.h"
#include "core/vantrel_engine.h"
#include "engine/image.h"
#include "engine/input.h"
#include "engine/node.h"
#include "engine/rect_transform.h"
#include "engine/type_registry.h"
#include "prompts/exit_confirmation.h"
#include "prompts/gate_driver.h"
#include "prompts/rate_game_manager.h"

namespace {

using quenfold::GrownUpsGate;

constexpr const char* kLink = "https://example.org/more-games";

class GrownUpsGateTest : public ::testing::Test {
 protected:
  void SetUp() override { quenfold::RegisterGameTypes(engine::TypeRegistry::Global()); }
  void Start(const std::string& scene = "menu", const std::string& language = "en") {
    t.Data("ptddata.txt", R"({"m_language":")" + language + R"("})");
    engine::App& app = t.StartWithGameContent();
    ASSERT_TRUE(app.scenes().LoadSceneNow(scene));
    Frames(2);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) t.app().RunFrame();
  }
  GrownUpsGate& Gate() { return *vantrel::VantrelEngine::Instance()->GetSystem<GrownUpsGate>(); }
  void Ask() {
    ASSERT_TRUE(t.app().OpenLink(kLink));
    ASSERT_TRUE(Gate().IsShowing());
  }
  void TapAt(engine::Vec2 at) {
    t.backend().input.Tap(t.backend().input.NextFrame(), at);
    Frames(3);
  }
  void Back() {
    t.backend().input.Press(t.backend().input.NextFrame(), engine::Key::Back);
    Frames(2);
  }
  void Hold(int button, int frames = gatetest::kHoldFrames) {
    gatetest::HoldButton(t.app(), t.backend(), Gate(), button, frames);
  }
  size_t Opened() const { return const_cast<coretest::TestApp&>(t).backend().links.Count(); }

  coretest::TestApp t;
};

TEST_F(GrownUpsGateTest, HoldingTheThreeShapesInOrderOpensTheLinkOnce) {
  Start();
  Ask();
  for (int step = 0; step < 3; ++step) {
    EXPECT_EQ(Opened(), 0u);
    Hold(gatetest::ButtonFor(Gate(), step));
    EXPECT_EQ(Gate().Passed(), step + 1);
  }
  EXPECT_FALSE(Gate().IsShowing());
  ASSERT_EQ(Opened(), 1u);
  EXPECT_EQ(t.backend().links.Opened()[0], kLink);
  Frames(10);
  EXPECT_EQ(Opened(), 1u);
}

// The ways a gate is answered wrongly (a child's taps, a palm, a change of mind).
enum class Wrong { FirstShape, SecondShape, TapOnTheDim, CloseButton, BackKey, SecondFingerOnAnother };

std::string WrongName(const ::testing::TestParamInfo<Wrong>& info) {
  static const char* const kNames[] = {"FirstShape",  "SecondShape", "TapOnTheDim",
                                       "CloseButton", "BackKey",     "SecondFingerOnAnother"};
  return kNames[static_cast<int>(info.param)];
}

class GrownUpsGateWrongTest : public GrownUpsGateTest, public ::testing::WithParamInterface<Wrong> {};

TEST_P(GrownUpsGateWrongTest, ClosesTheGateAndTheLinkNeverOpens) {
  Start();
  Ask();
  switch (GetParam()) {
    case Wrong::FirstShape:
      TapAt(gatetest::ButtonCentre(Gate(), gatetest::WrongButtonFor(Gate(), 0)));
      break;
    case Wrong::SecondShape:
      Hold(gatetest::ButtonFor(Gate(), 0));
      ASSERT_EQ(Gate().Passed(), 1);
      TapAt(gatetest::ButtonCentre(Gate(), gatetest::WrongButtonFor(Gate(), 1)));
      break;
    case Wrong::TapOnTheDim:
      TapAt({20.0f, 20.0f});
      break;
    case Wrong::CloseButton:
      TapAt(t.app().world().FindPath("VantrelEngine/GrownUpsGate/Card/Close")->rect().WorldPosition());
      break;
    case Wrong::BackKey:
      Back();
      break;
    case Wrong::SecondFingerOnAnother: {
      // One finger holds the right shape while another lands on a different one.
      const long f = t.backend().input.Hold(
          t.backend().input.NextFrame(), gatetest::ButtonCentre(Gate(), gatetest::ButtonFor(Gate(), 0)), 40);
      t.backend().input.Tap(f - 20, gatetest::ButtonCentre(Gate(), gatetest::WrongButtonFor(Gate(), 0)), 1);
      Frames(45);
      break;
    }
  }
  EXPECT_FALSE(Gate().IsShowing());
  Frames(gatetest::kHoldFrames);
  EXPECT_EQ(Opened(), 0u);
  // The menu behind it did not act on the same press: the back key did not also open the exit panel.
  EXPECT_FALSE(
      t.app().world().FindPath("Canvas/ExitPanel")->GetBehaviour<quenfold::ExitConfirmation>()->IsOpen());
  // A new request starts over.
  Ask();
  EXPECT_EQ(Gate().Passed(), 0);
}

INSTANTIATE_TEST_SUITE_P(Answers, GrownUpsGateWrongTest,
                         ::testing::Values(Wrong::FirstShape, Wrong::SecondShape, Wrong::TapOnTheDim,
                                           Wrong::CloseButton, Wrong::BackKey, Wrong::SecondFingerOnAnother),
                         WrongName);

TEST_F(GrownUpsGateTest, LettingGoTooEarlyOnlyRestartsThatHold) {
  Start();
  Ask();
  const int first = gatetest::ButtonFor(Gate(), 0);
  Hold(first, 30);  // half a second
  EXPECT_TRUE(Gate().IsShowing());
  EXPECT_EQ(Gate().Passed(), 0);
  // The held button swelled and is back at its size.
  EXPECT_FLOAT_EQ(Gate().m_buttons[static_cast<size_t>(first)]->rect().localScale.x, 1.0f);
  Hold(first, 30);
  EXPECT_EQ(Gate().Passed(), 0);
  gatetest::PassGate(t.app(), t.backend(), Gate());
  EXPECT_EQ(Opened(), 1u);
}

TEST_F(GrownUpsGateTest, ASecondRequestWhileOpenIsRefusedAndOnlyTheFirstLinkOpens) {
  Start();
  Ask();
  EXPECT_FALSE(t.app().OpenLink("https://example.org/other"));
  gatetest::PassGate(t.app(), t.backend(), Gate());
  ASSERT_EQ(Opened(), 1u);
  EXPECT_EQ(t.backend().links.Opened()[0], kLink);
}

TEST_F(GrownUpsGateTest, ShapesAreDrawnAfreshEachTimeAndShownOnDifferentButtons) {
  Start();
  std::set<std::vector<int>> orders;
  for (int i = 0; i < 12; ++i) {
    Ask();
    const std::vector<int>& buttons = Gate().ButtonShapes();
    EXPECT_EQ(std::set<int>(buttons.begin(), buttons.end()).size(), buttons.size());
    ASSERT_EQ(Gate().Order().size(), 3u);
    for (int step = 0; step < 3; ++step) {
      ASSERT_GE(gatetest::ButtonFor(Gate(), step), 0);
      // The order row shows the shape to hold.
      EXPECT_EQ(Gate().m_orderSlots[static_cast<size_t>(step)]->sprite,
                Gate().m_shapeSprites[static_cast<size_t>(Gate().Order()[static_cast<size_t>(step)])]);
    }
    orders.insert(Gate().Order());
    Gate().Close();
  }
  // 120 orders are possible: twelve draws that all agree would mean nothing is drawn.
  EXPECT_GT(orders.size(), 1u);
}

TEST_F(GrownUpsGateTest, InArabicTheOrderReadsFromTheRight) {
  for (const char* language : {"en", "ar"}) {
    SCOPED_TRACE(language);
    t.Stop();
    Start("menu", language);
    Ask();
    const bool rtl = std::string(language) == "ar";
    const float first = Gate().m_orderSlots[0]->rect().anchoredPosition.x;
    const float last = Gate().m_orderSlots[2]->rect().anchoredPosition.x;
    EXPECT_EQ(first > last, rtl);
    EXPECT_EQ(Gate().m_orderArrow->rect().localScale.x < 0.0f, rtl);
    gatetest::PassGate(t.app(), t.backend(), Gate());
    EXPECT_EQ(Opened(), 1u);
    t.backend().links.Clear();
  }
}

TEST_F(GrownUpsGateTest, APanelOpenedWhileTheGateIsOpenStaysUnderIt) {
  Start();
  Ask();
  vantrel::VantrelEngine::Instance()->GetSystem<quenfold::RateGameManager>()->Show(false);
  Frames(1);
  const int first = gatetest::ButtonFor(Gate(), 0);
  EXPECT_EQ(engine::Input::HitTest(t.app().world(), gatetest::ButtonCentre(Gate(), first)),
            Gate().m_buttons[static_cast<size_t>(first)]->node());
  gatetest::PassGate(t.app(), t.backend(), Gate());
  EXPECT_EQ(Opened(), 1u);
}

TEST_F(GrownUpsGateTest, InAGameplaySceneTheBackKeyClosesTheGateAndStaysInTheScene) {
  Start("bath");
  Ask();
  Back();
  EXPECT_FALSE(Gate().IsShowing());
  Frames(5);
  EXPECT_EQ(t.app().scenes().activeScene(), "bath");
  // With the gate closed, the back key is the scene's again: it goes home to the map.
  Back();
  Frames(5);
  EXPECT_EQ(t.app().scenes().activeScene(), "map");
  EXPECT_EQ(Opened(), 0u);
}

}  // namespace
