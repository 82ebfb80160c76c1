// The rate prompt of the real content (its system, its panel and "ratedata.txt"), driven through the
// engine's pointer dispatch and the back key: counting opportunities, the panel's three answers, the
// store link behind the grown-ups' gate, and the game shell counting scene changes.

#include "prompts/rate_game_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "app/game_types.h"
#include "core/core_test_app.h"
#include "core/vantrel_engine.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/rect_transform.h"
#include "engine/type_registry.h"
#include "prompts/exit_confirmation.h"
#include "prompts/gate_driver.h"
#include "prompts/grown_ups_gate.h"

namespace {

using quenfold::RateGameManager;

// The real prompt shows after five opportunities.
constexpr int kShowCounter = 5;

class RateGameManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { quenfold::RegisterGameTypes(engine::TypeRegistry::Global()); }
  void Start(const std::string& rateData = "", const std::string& scene = "menu") {
    if (!rateData.empty()) t.Data("ratedata.txt", rateData);
    engine::App& app = t.StartWithGameContent();
    ASSERT_TRUE(app.scenes().LoadSceneNow(scene));
    Frames(2);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) t.app().RunFrame();
  }
  static RateGameManager& Rate() { return *vantrel::VantrelEngine::Instance()->GetSystem<RateGameManager>(); }
  static quenfold::GrownUpsGate& Gate() {
    return *vantrel::VantrelEngine::Instance()->GetSystem<quenfold::GrownUpsGate>();
  }
  void Tap(const std::string& button) {
    engine::Node* node = t.app().world().FindPath("VantrelEngine/RateGameSys/View/Card/" + button);
    ASSERT_NE(node, nullptr) << button;
    t.backend().input.Tap(t.backend().input.NextFrame(), node->rect().WorldPosition());
    Frames(30);  // the press tween and the hide
  }
  void Back() {
    t.backend().input.Press(t.backend().input.NextFrame(), engine::Key::Back);
    Frames(1);
  }
  std::string File() { return t.DataFile("ratedata.txt").value_or(""); }
  void ShowAndSettle() {
    Rate().Show(false);
    Frames(30);
    ASSERT_TRUE(Rate().IsViewShowing());
    ASSERT_FALSE(Rate().IsViewTransitioning());
  }

  coretest::TestApp t;
};

TEST_F(RateGameManagerTest, ShowsOnlyOnceEnoughOpportunitiesHavePassedAndStartsCountingAgain) {
  Start(R"({"m_stopRateGame":false,"m_counter":0})");
  // The start was a scene change, which the shell counted.
  for (int i = 1; i < kShowCounter - 1; ++i) Rate().AddCount();
  Rate().Show(true);
  EXPECT_FALSE(Rate().IsViewShowing());
  Rate().AddCount();
  EXPECT_TRUE(Rate().IsExceedCounter());
  Rate().Show(true);
  EXPECT_TRUE(Rate().IsViewShowing());
  EXPECT_EQ(File(), R"({"m_stopRateGame":false,"m_counter":0})");
}

TEST_F(RateGameManagerTest, EachAnswerThroughThePanelsButtons) {
  struct Row {
    const char* button;
    bool stops;
    bool asksTheGate;
  };
  for (const Row& row : {Row{"No", true, false}, Row{"Close", false, false}, Row{"Yes", true, true}}) {
    SCOPED_TRACE(row.button);
    t.Stop();
    Start(R"({"m_stopRateGame":false,"m_counter":0})");
    ShowAndSettle();
    Tap(row.button);
    EXPECT_FALSE(Rate().IsViewShowing());
    EXPECT_EQ(Rate().IsStopShowRate(), row.stops);
    EXPECT_EQ(File().find(R"("m_stopRateGame":true)") != std::string::npos, row.stops);
    EXPECT_EQ(Gate().IsShowing(), row.asksTheGate);
    EXPECT_EQ(t.backend().links.Count(), 0u);
    if (row.asksTheGate) {
      gatetest::PassGate(t.app(), t.backend(), Gate());
      ASSERT_EQ(t.backend().links.Count(), 1u);
      EXPECT_EQ(t.backend().links.Opened()[0], Rate().m_rateGameUrlAndroid);
      t.backend().links.Clear();
    }
    // An answered prompt never shows again, not even without the count; a closed one does.
    Rate().Show(false);
    EXPECT_EQ(Rate().IsViewShowing(), !row.stops);
  }
}

TEST_F(RateGameManagerTest, TheBackKeyWaitsForTheShowAnimationThenHidesThePromptAlone) {
  for (const char* scene : {"menu", "bath"}) {
    SCOPED_TRACE(scene);
    t.Stop();
    Start(R"({"m_stopRateGame":false,"m_counter":0})", scene);
    Rate().Show(false);
    Frames(2);
    ASSERT_TRUE(Rate().IsViewTransitioning());
    Back();
    EXPECT_TRUE(Rate().IsViewShowing());
    Frames(30);
    Back();
    Frames(2);
    EXPECT_FALSE(Rate().IsViewShowing());
    // The key was the prompt's: the scene stayed, and the menu's exit panel did not open.
    EXPECT_EQ(t.app().scenes().activeScene(), scene);
    if (engine::Node* exit = t.app().world().FindPath("Canvas/ExitPanel")) {
      EXPECT_FALSE(exit->GetBehaviour<quenfold::ExitConfirmation>()->IsOpen());
    }
  }
}

TEST_F(RateGameManagerTest, TheShellCountsSceneChangesAndShowsThePromptAtTheThreshold) {
  // The start itself is the first scene change counted.
  Start(R"({"m_stopRateGame":false,"m_counter":3})");
  EXPECT_FALSE(Rate().IsViewShowing());
  t.app().scenes().LoadScene("bath");
  Frames(2);
  EXPECT_FALSE(Rate().IsViewShowing());
  EXPECT_TRUE(Rate().IsExceedCounter());
  t.app().scenes().LoadScene("menu");
  Frames(2);
  EXPECT_TRUE(Rate().IsViewShowing());
  EXPECT_EQ(File(), R"({"m_stopRateGame":false,"m_counter":0})");
}

TEST_F(RateGameManagerTest, ADamagedFileIsKeptAsideAndThePromptStartsFromDefaults) {
  engine::LogCapture log;
  Start("{\"m_stopRateGame\": tru");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "ratedata.txt"));
  EXPECT_FALSE(Rate().IsStopShowRate());
  EXPECT_FALSE(Rate().IsExceedCounter());
  EXPECT_EQ(File(), R"({"m_stopRateGame":false,"m_counter":0})");
  EXPECT_TRUE(t.DataExists("ratedata.txt.broken-1"));
}

}  // namespace
