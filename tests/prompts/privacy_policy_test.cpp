// The privacy panel of the real content on a first start, driven through the engine's pointer
// dispatch: it waits and fades in with its buttons locked, its document links go through the
// grown-ups' gate and open the shipped documents, and only accepting hides it for good
// ("privacypolicy.txt").

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/game_types.h"
#include "core/core_test_app.h"
#include "core/vantrel_engine.h"
#include "engine/alpha_group.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/rect_transform.h"
#include "engine/type_registry.h"
#include "prompts/exit_confirmation.h"
#include "prompts/gate_driver.h"
#include "prompts/grown_ups_gate.h"
#include "prompts/privacy_policy_manager.h"

namespace {

using quenfold::PrivacyPolicyManager;

class PrivacyPolicyTest : public ::testing::Test {
 protected:
  void SetUp() override { quenfold::RegisterGameTypes(engine::TypeRegistry::Global()); }
  void Start() {
    engine::App& app = t.StartWithGameContent(false);
    ASSERT_TRUE(app.scenes().LoadSceneNow("menu"));
    Frames(1);
  }
  void Restart() {
    t.Stop();
    Start();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) t.app().RunFrame();
  }
  static PrivacyPolicyManager& Privacy() {
    return *vantrel::VantrelEngine::Instance()->GetSystem<PrivacyPolicyManager>();
  }
  static quenfold::GrownUpsGate& Gate() {
    return *vantrel::VantrelEngine::Instance()->GetSystem<quenfold::GrownUpsGate>();
  }
  engine::Node* Button(const std::string& name) {
    return t.app().world().FindPath("VantrelEngine/PrivacyPolicy/Content/Card/" + name);
  }
  void Tap(const std::string& name) {
    t.backend().input.Tap(t.backend().input.NextFrame(), Button(name)->rect().WorldPosition());
    Frames(3);
  }
  float ContentAlpha() { return Privacy().m_content->alpha; }
  // Past the half-second wait and the fade in.
  void Appear() { Frames(60); }
  std::string File() { return t.DataFile("privacypolicy.txt").value_or(""); }

  coretest::TestApp t;
};

TEST_F(PrivacyPolicyTest, TheFirstStartWaitsThenFadesInAndNoButtonWorksUntilThen) {
  Start();
  EXPECT_TRUE(Privacy().IsShowing());
  EXPECT_FLOAT_EQ(ContentAlpha(), 0.0f);
  EXPECT_EQ(File(), R"({"m_firstStart":true})");
  // During the wait and during the fade, no button does anything.
  for (int frames : {10, 30}) {
    Frames(frames);
    Tap("Accept");
    Tap("Policy");
    EXPECT_TRUE(Privacy().IsShowing());
    EXPECT_FALSE(Gate().IsShowing());
  }
  EXPECT_EQ(File(), R"({"m_firstStart":true})");
  Appear();
  EXPECT_FLOAT_EQ(ContentAlpha(), 1.0f);
  EXPECT_FALSE(Privacy().IsLocked());
}

TEST_F(PrivacyPolicyTest, EachDocumentOpensTheShippedFileBehindTheGateAndAcceptsNothing) {
  Start();
  Appear();
  for (const char* button : {"Policy", "Terms"}) {
    SCOPED_TRACE(button);
    t.backend().links.Clear();
    Tap(button);
    ASSERT_TRUE(Gate().IsShowing());
    EXPECT_EQ(t.backend().links.Count(), 0u);
    gatetest::PassGate(t.app(), t.backend(), Gate());
    ASSERT_EQ(t.backend().links.Count(), 1u);
    const std::string file = std::string(button) == "Policy" ? "privacy_policy.html" : "terms_of_use.html";
    EXPECT_EQ(
        t.backend().links.Opened()[0],
        "file://" + std::filesystem::canonical(std::string(QUENFOLD_CONTENT_DIR) + "/docs/" + file).string());
    EXPECT_TRUE(Privacy().IsShowing());
    EXPECT_FLOAT_EQ(Button(button)->rect().localScale.x, 1.0f);
  }
  EXPECT_EQ(File(), R"({"m_firstStart":true})");
  // Leaving the game before accepting: the panel is there again at the next start.
  Restart();
  EXPECT_TRUE(Privacy().IsShowing());
}

TEST_F(PrivacyPolicyTest, TheBackKeyNeitherClosesThePanelNorReachesTheMenuBehindIt) {
  Start();
  Appear();
  t.backend().input.Press(t.backend().input.NextFrame(), engine::Key::Back);
  Frames(30);
  EXPECT_TRUE(Privacy().IsShowing());
  EXPECT_FALSE(
      t.app().world().FindPath("Canvas/ExitPanel")->GetBehaviour<quenfold::ExitConfirmation>()->IsOpen());
}

TEST_F(PrivacyPolicyTest, AcceptingHidesThePanelForGood) {
  Start();
  Appear();
  Tap("Accept");
  EXPECT_EQ(File(), R"({"m_firstStart":false})");
  EXPECT_TRUE(Privacy().IsLocked());
  Frames(30);
  EXPECT_FALSE(Privacy().IsShowing());
  EXPECT_FALSE(Privacy().IsLocked());
  // The general save does not touch the file, and the next start stays clear.
  Restart();
  EXPECT_FALSE(Privacy().IsShowing());
  EXPECT_EQ(File(), R"({"m_firstStart":false})");
}

TEST_F(PrivacyPolicyTest, ADamagedFileIsKeptAsideAndThePanelAsksAgain) {
  t.Data("privacypolicy.txt", "{\"m_firstStart\": fal");
  engine::LogCapture log;
  Start();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "privacypolicy.txt"));
  EXPECT_TRUE(t.DataExists("privacypolicy.txt.broken-1"));
  EXPECT_TRUE(Privacy().IsShowing());
  EXPECT_EQ(File(), R"({"m_firstStart":true})");
}

}  // namespace
