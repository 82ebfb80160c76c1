/*
 * Exercises scene loading through a whole App that runs on content files written to a folder by
 * each test. The fixture writes a build order and four scene files, a test may change them, and
 * MakeApp then builds the App that reads them. LoadScene leaves a request that RunFrame carries
 * out, while LoadSceneNow acts at once and returns whether it worked. Results are read back from
 * the root nodes, the sceneLoaded signal, the captured log and the journal that the probes write.
 */
#include "engine/scene_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "content_folder.h"
#include "engine/app.h"
#include "engine/log.h"
#include "scene_test_types.h"

namespace engine {
namespace {

using enginetest::ContentFolder;
using enginetest::JournalScope;
using enginetest::Record;
using enginetest::TestProbe;
using ::testing::ElementsAre;

class SceneManagerTest : public ::testing::Test {
 protected:
  // Makes no App, so a test can still rewrite build.json or open a LogCapture before MakeApp.
  void SetUp() override {
    enginetest::RegisterSceneTestTypes();
    m_content.Write("build.json", R"({ "scenes": ["menu", "bath"] })");
    m_content.Write("scenes/menu.json",
                    R"({ "nodes": [ { "name": "MenuThing", "behaviours": [ { "type": "TestProbe" } ] } ] })");
    m_content.Write("scenes/bath.json",
                    R"({ "nodes": [ { "name": "BathThing", "behaviours": [ { "type": "TestProbe" } ] } ] })");
    // This scene is left out of build.json on purpose: it has no build index but can still be
    // loaded by name.
    m_content.Write("scenes/extra.json", R"({ "nodes": [ { "name": "ExtraThing" } ] })");
    // NoSuchType must stay unregistered, since the refusal tests depend on this scene failing to
    // load.
    m_content.Write("scenes/broken.json",
                    R"({ "nodes": [ { "name": "Broken", "behaviours": [ { "type": "NoSuchType" } ] } ] })");
  }

  // The returned reference lasts until m_app is reset or MakeApp is called again.
  App& MakeApp() {
    m_app = std::make_unique<App>(AppConfig{m_content.dir(), "", m_data.dir(), {}}, Backends{});
    return *m_app;
  }

  // Reads m_app, so MakeApp must come first. Names are in the world's root order, which the tests
  // compare exactly.
  std::vector<std::string> RootNames() const {
    std::vector<std::string> names;
    for (const auto& r : m_app->world().roots()) names.push_back(r->name());
    return names;
  }

  ContentFolder m_content;
  ContentFolder m_data{"data"};
  // Declared last so that it is destroyed first, while both folders still exist.
  std::unique_ptr<App> m_app;
};

TEST_F(SceneManagerTest, ReadsTheBuildOrder) {
  App& app = MakeApp();
  EXPECT_THAT(app.scenes().buildOrder(), ElementsAre("menu", "bath"));
  EXPECT_EQ(app.scenes().BuildIndexOf("bath"), 1);
  EXPECT_EQ(app.scenes().BuildIndexOf("extra"), -1);
}

TEST_F(SceneManagerTest, BadBuildOrdersAreLogged) {
  struct Case {
    const char* text;  // null: no build.json
    const char* logged;
    std::vector<std::string> order;
  };
  // In the fifth case the empty name and the second "menu" are dropped, leaving menu and bath. In
  // the sixth, ghost is logged for its absent file but keeps its place in the order.
  const Case cases[] = {
      {nullptr, "build.json is missing", {}},
      {"{ \"scenes\": [\"menu\"", "build.json", {}},
      {"{ \"scenes\": [1, 2] }", "build.json", {}},
      {"{ \"scenes\": [] }", "lists no scenes", {}},
      {"{ \"scenes\": [\"menu\", \"\", \"menu\", \"bath\"] }", "skipped", {"menu", "bath"}},
      {"{ \"scenes\": [\"menu\", \"ghost\"] }", "scene ghost has no file", {"menu", "ghost"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(none)");
    if (c.text)
      m_content.Write("build.json", c.text);
    else
      m_content.Remove("build.json");
    // Opened before MakeApp because the messages are logged while the App is being built.
    LogCapture log;
    App& app = MakeApp();
    EXPECT_TRUE(log.Contains(c.logged)) << (log.Lines().empty() ? "" : log.Lines().front().text);
    EXPECT_EQ(app.scenes().buildOrder(), c.order);
    m_app.reset();
  }
}

TEST_F(SceneManagerTest, LoadIsPerformedAtTheEndOfTheFrameAndKeepAliveNodesStay) {
  // Ends before the fixture destroys m_app, and its destructor sets the current journal back to
  // null, so teardown does not write to a dead journal.
  JournalScope journal;
  App& app = MakeApp();
  ASSERT_TRUE(app.scenes().LoadSceneNow("menu"));
  Node* keeper = app.world().CreateRoot("Keeper");
  keeper->SetKeepAlive();
  keeper->AddBehaviour<TestProbe>();
  std::vector<int> notified;
  // The Connection has to be kept, as destroying it disconnects the slot. The slot also writes to
  // the journal, which places the notification among the lifecycle calls.
  const Connection loaded = app.scenes().sceneLoaded().Connect([&](int index) {
    notified.push_back(index);
    Record("loaded " + std::to_string(index));
  });
  // Gets Keeper's first frame out of the way, so the journal cleared below holds just the calls of
  // the frame under test.
  app.RunFrame();

  journal.journal.calls.clear();
  app.scenes().LoadScene("bath");
  EXPECT_TRUE(app.scenes().HasPendingLoad());
  EXPECT_EQ(app.scenes().activeScene(), "menu");  // nothing happens until the frame ends
  EXPECT_THAT(RootNames(), ElementsAre("MenuThing", "Keeper"));
  app.RunFrame();
  EXPECT_FALSE(app.scenes().HasPendingLoad());
  EXPECT_EQ(app.scenes().activeScene(), "bath");
  EXPECT_EQ(app.scenes().activeBuildIndex(), 1);
  EXPECT_THAT(notified, ElementsAre(1));
  // The old scene still updates in the frame the load was asked for; the new one wakes after the old
  // one is gone, hears the notification, and starts.
  EXPECT_THAT(journal.journal.calls, ElementsAre("Keeper:Update", "MenuThing:Update", "MenuThing:OnDestroy",
                                                 "BathThing:Awake", "loaded 1", "BathThing:Start"));
  EXPECT_THAT(RootNames(), ElementsAre("Keeper", "BathThing"));
  // Comparing pointers shows that the node itself survived, not a copy with the same name.
  EXPECT_EQ(app.world().FindRoot("Keeper"), keeper);
}

TEST_F(SceneManagerTest, LoadsByIndexAndByNameOutsideTheBuildOrder) {
  App& app = MakeApp();
  std::vector<int> notified;
  const Connection loaded = app.scenes().sceneLoaded().Connect([&](int index) { notified.push_back(index); });
  app.scenes().LoadScene(1);
  app.RunFrame();
  EXPECT_EQ(app.scenes().activeScene(), "bath");
  app.scenes().LoadScene("extra");
  app.RunFrame();
  EXPECT_EQ(app.scenes().activeScene(), "extra");
  EXPECT_EQ(app.scenes().activeBuildIndex(), -1);
  EXPECT_THAT(notified, ElementsAre(1, -1));
  EXPECT_THAT(RootNames(), ElementsAre("ExtraThing"));
}

TEST_F(SceneManagerTest, UnknownScenesAreLoggedAndIgnored) {
  App& app = MakeApp();
  ASSERT_TRUE(app.scenes().LoadSceneNow("menu"));
  LogCapture log;
  app.scenes().LoadScene("nowhere");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "nowhere"));
  // The build order has two scenes, so 0 and 1 are valid; 2 is one past the end.
  app.scenes().LoadScene(2);
  app.scenes().LoadScene(-1);
  // One error for each of the three refused requests; the LoadSceneNow call below comes after this
  // count.
  EXPECT_EQ(log.Count(LogLevel::Error), 3u);
  EXPECT_FALSE(app.scenes().HasPendingLoad());
  EXPECT_FALSE(app.scenes().LoadSceneNow("nowhere"));
  app.RunFrame();
  EXPECT_EQ(app.scenes().activeScene(), "menu");
  EXPECT_THAT(RootNames(), ElementsAre("MenuThing"));
}

TEST_F(SceneManagerTest, BrokenSceneIsRefusedAndTheCurrentOneStays) {
  JournalScope journal;
  App& app = MakeApp();
  ASSERT_TRUE(app.scenes().LoadSceneNow("menu"));
  Node* menuRoot = app.world().FindRoot("MenuThing");
  int notified = 0;
  const Connection loaded = app.scenes().sceneLoaded().Connect([&](int) { ++notified; });
  journal.journal.calls.clear();

  LogCapture log;
  app.scenes().LoadScene("broken");
  app.RunFrame();
  EXPECT_TRUE(
      log.Contains(LogLevel::Error,
                   "scene broken refused: scenes/broken.json: Broken: unknown behaviour type NoSuchType"));
  EXPECT_EQ(app.scenes().activeScene(), "menu");
  EXPECT_EQ(app.world().FindRoot("MenuThing"), menuRoot);
  EXPECT_THAT(RootNames(), ElementsAre("MenuThing"));
  EXPECT_EQ(notified, 0);
  // The lone Update shows that the refusal came before anything of the current scene was
  // destroyed.
  EXPECT_THAT(journal.journal.calls, ElementsAre("MenuThing:Update"));  // no OnDestroy
  EXPECT_FALSE(app.scenes().LoadSceneNow("broken"));
  EXPECT_EQ(app.world().FindRoot("MenuThing"), menuRoot);
}

TEST_F(SceneManagerTest, AListenerAddedDuringANotificationHearsTheNextOneAndARemovedOneNoMore) {
  App& app = MakeApp();
  std::vector<std::string> heard;
  SceneManager& scenes = app.scenes();
  // Both are declared before the slot that captures them by reference, so they outlive its
  // connection.
  Connection b;
  Connection c;
  const Connection a = scenes.sceneLoaded().Connect([&](int) {
    heard.push_back("A");
    // True only in the first notification. B is removed before its turn and C waits, so just A is
    // heard; in the second, A changes nothing and C is heard. Without this check the second run
    // would replace C again before it could be called.
    if (b.IsConnected()) {
      b.Disconnect();
      c = scenes.sceneLoaded().Connect([&](int) { heard.push_back("C"); });
    }
  });
  b = scenes.sceneLoaded().Connect([&](int) { heard.push_back("B"); });
  ASSERT_TRUE(scenes.LoadSceneNow("menu"));
  EXPECT_THAT(heard, ElementsAre("A"));
  heard.clear();
  ASSERT_TRUE(scenes.LoadSceneNow("bath"));
  EXPECT_THAT(heard, ElementsAre("A", "C"));
}

TEST_F(SceneManagerTest, LoadAskedForDuringALoadWaitsForTheNextFrame) {
  App& app = MakeApp();
  bool again = true;
  const Connection loaded = app.scenes().sceneLoaded().Connect([&](int) {
    // Asks once only; otherwise the notification for bath would request bath again and a load
    // would still be pending at the end.
    if (again) app.scenes().LoadScene("bath");
    again = false;
  });
  app.scenes().LoadScene("menu");
  app.RunFrame();
  EXPECT_EQ(app.scenes().activeScene(), "menu");
  EXPECT_TRUE(app.scenes().HasPendingLoad());
  app.RunFrame();
  EXPECT_EQ(app.scenes().activeScene(), "bath");
  EXPECT_FALSE(app.scenes().HasPendingLoad());
}

TEST_F(SceneManagerTest, ALaterRequestInTheSameFrameWins) {
  App& app = MakeApp();
  app.scenes().LoadScene("menu");
  // Replaces the request for menu instead of queueing behind it, so a single frame ends with bath
  // active.
  app.scenes().LoadScene("bath");
  app.RunFrame();
  EXPECT_EQ(app.scenes().activeScene(), "bath");
  EXPECT_THAT(RootNames(), ElementsAre("BathThing"));
}

}  // namespace
}  // namespace engine
