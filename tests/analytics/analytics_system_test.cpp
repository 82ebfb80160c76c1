// The analytics system on a small engine (its persister, its service binding and, with the
// analytics-log option, the log binding): milestone counting kept in "analytic.txt", and the log of
// every event a scene author asks for.

#include "analytics/analytics_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "analytics/analytic_persister.h"
#include "analytics/analytics_types.h"
#include "app/game_types.h"
#include "core/core_test_app.h"
#include "core/vantrel_engine.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/type_registry.h"
#include "pretend/core/event_records.h"
#include "pretend/core/ptd_game_controller.h"
#include "pretend/core/ptd_object.h"

namespace {

using quenfold::AnalyticsSystem;

// SetUp only writes content; each test calls Start itself, so it can first add an option or a
// damaged data file that the starting app then meets.
class AnalyticsSystemTest : public ::testing::Test {
 protected:
  // The content forms a chain: build.json lists scene s, the scene places the engine prefab, and
  // that prefab names the persister and analytics templates the tests rely on.
  void SetUp() override {
    quenfold::RegisterAnalyticsTypes(engine::TypeRegistry::Global());
    t.Content("build.json", R"({ "scenes": ["s"] })");
    t.Content("scenes/s.json", R"({ "nodes": [ { "prefab": "prefabs/engine" } ] })");
    t.Content("prefabs/engine.json",
              R"({ "root": { "name": "VantrelEngine", "behaviours": [ { "type": "VantrelEngine",
      "m_systemTemplates": ["prefabs/systems/persisters", "prefabs/systems/analytics"] } ] } })");
    t.Content("prefabs/systems/persisters.json", R"({ "root": { "name": "GamePersisters",
      "behaviours": [ { "type": "GamePersisters" } ],
      "children": [ { "name": "Analytic", "behaviours": [ { "type": "AnalyticPersister" } ] } ] } })");
    // The counters are picked for their edges: A and a differ only in case, never has no
    // milestones at all, and watch has its single milestone at the second call.
    t.Content("prefabs/systems/analytics.json", R"({ "root": { "name": "Analytics",
      "behaviours": [ { "type": "AnalyticsSystem",
        "m_eventWatchInterstitial": { "m_evName": "watch", "m_counter": [2] },
        "m_eventsWithCounter": [ { "m_evName": "A", "m_counter": [1, 3, 5] }, { "m_evName": "a", "m_counter": [1, 2] },
                                 { "m_evName": "never", "m_counter": [] } ] } ],
      "children": [ { "name": "Service", "behaviours": [ { "type": "AnalyticsServiceManager" } ] } ] } })");
  }
  // Returns void because ASSERT_TRUE needs that. The one frame runs before a test looks at the
  // systems.
  void Start() {
    engine::App& app = t.Start();
    ASSERT_TRUE(app.scenes().LoadSceneNow("s"));
    app.RunFrame();
  }
  // Looked up anew on each call, so after a Stop and a second Start it finds the system of the
  // current run. Call it only after Start, as neither pointer is checked.
  static AnalyticsSystem& Analytics() {
    return *vantrel::VantrelEngine::Instance()->GetSystem<AnalyticsSystem>();
  }
  // A missing file reads as an empty string, so a comparison with expected JSON fails instead of
  // the read.
  std::string File() { return t.DataFile("analytic.txt").value_or(""); }

  coretest::TestApp t;
};

TEST_F(AnalyticsSystemTest, MilestonesAreReportedOnceEachAndCountingEndsAfterTheLast) {
  Start();
  std::vector<std::string> results;
  // Calls 1, 3 and 5 hit milestones, 2 and 4 fall between them, and 6 and 7 come after the last
  // one.
  for (int i = 0; i < 7; ++i) results.push_back(Analytics().CheckEvCounter("A"));
  EXPECT_EQ(results, (std::vector<std::string>{"A1", "", "A3", "", "A5", "", ""}));
  // Counted and written at once; nothing is counted past the last milestone.
  EXPECT_EQ(File(), R"({"m_counterData":[{"m_eventName":"A","m_counter":5}]})");
  // The count lives on across a restart.
  t.Stop();
  Start();
  // Had the stored count of 5 been lost, this call would be a first occurrence and return A1.
  EXPECT_EQ(Analytics().CheckEvCounter("A"), "");
}

TEST_F(AnalyticsSystemTest, NamesAreExactAndAnEmptyOrUnknownCounterNeverCounts) {
  Start();
  EXPECT_EQ(Analytics().CheckEvCounter("a"), "a1");
  // Placed between the two calls for a: if case were ignored, this would be the second occurrence
  // of one shared name and not A1.
  EXPECT_EQ(Analytics().CheckEvCounter("A"), "A1");
  EXPECT_EQ(Analytics().CheckEvCounter("a"), "a2");
  EXPECT_EQ(Analytics().CheckEvCounter("never"), "");
  EXPECT_EQ(Analytics().CheckEvCounter("unknown"), "");
  EXPECT_EQ(Analytics().CheckEvCounter(nullptr), "");
  // The interstitial's list holds only 2, so the first call is counted but returns nothing.
  EXPECT_EQ(Analytics().CheckOnWatchInterstitial(), "");
  EXPECT_EQ(Analytics().CheckOnWatchInterstitial(), "watch2");
  // Entries stand in the order in which the names were first counted, and never, unknown and the
  // null name leave none behind.
  EXPECT_EQ(File(),
            R"({"m_counterData":[{"m_eventName":"a","m_counter":2},{"m_eventName":"A","m_counter":1},)"
            R"({"m_eventName":"watch","m_counter":2}]})");
}

TEST_F(AnalyticsSystemTest, WithoutTheLogOptionOnlyTheQuietServiceIsBound) {
  Start();
  ASSERT_EQ(Analytics().Managers().size(), 1u);
  EXPECT_NE(Analytics().GetManager<quenfold::AnalyticsServiceManager>(), nullptr);
  EXPECT_EQ(Analytics().GetManager<quenfold::AnalyticsLogManager>(), nullptr);
  // The service does not count: counted events reported to it leave the counts alone.
  Analytics().CheckEventCounter("A");
  // The file is there with an empty list; a file that was not written would read as an empty
  // string here.
  EXPECT_EQ(File(), R"({"m_counterData":[]})");
}

TEST_F(AnalyticsSystemTest, TheLogOptionAppendsEveryEventAsOneJsonLine) {
  // The log lies beside the data folder and carries its name, so it is not mixed with the app's
  // own data files.
  const std::string log =
      (t.dataDir().parent_path() / (t.dataDir().filename().string() + "_events.jsonl")).string();
  // The log is appended to, so lines left by an earlier run would upset the count of three below.
  std::filesystem::remove(log);
  t.Option("analytics-log", log);
  Start();
  ASSERT_EQ(Analytics().Managers().size(), 2u);
  Analytics().SendEvent("bath_open");
  // The quotes and the line break must come out escaped; a raw line break would split this event
  // over two lines and getline would return four.
  Analytics().SendEvent("say \"hi\"\n");
  Analytics().CheckEventCounter("A");  // the first occurrence is a milestone
  Analytics().CheckEventCounter("A");  // the second is not: nothing is written
  std::ifstream in(log);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 3u);
  // The time differs from run to run, so only the start of the line and its event part are
  // compared.
  EXPECT_TRUE(lines[0].ends_with(R"(,"event":"bath_open"})")) << lines[0];
  EXPECT_TRUE(lines[0].starts_with(R"({"time":)")) << lines[0];
  EXPECT_TRUE(lines[1].ends_with(R"(,"event":"say \"hi\"\n"})")) << lines[1];
  EXPECT_TRUE(lines[2].ends_with(R"(,"event":"A1"})")) << lines[2];
  std::filesystem::remove(log);
}

TEST_F(AnalyticsSystemTest, ADamagedFileIsKeptAsideAndCountingStartsAgain) {
  // The JSON breaks off inside a key, and it is written before Start so that loading meets it.
  t.Data("analytic.txt", R"({"m_counterData":[{"m_eventName":"A","m_coun)");
  // Capturing begins before Start because the warning is logged while the app comes up.
  engine::LogCapture capture;
  Start();
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "analytic.txt"));
  EXPECT_TRUE(t.DataExists("analytic.txt.broken-1"));
  // The damaged text still names A, yet the answer is A1, so nothing was carried over from it.
  EXPECT_EQ(Analytics().CheckEvCounter("A"), "A1");
}

}  // namespace

namespace {

// The bath of the real content reports its events; with the log option a scene author sees them.
TEST(AnalyticsOnRealContent, TheBathReportsTheCleanBearAndCountsTheBoatsSplashes) {
  quenfold::RegisterGameTypes(engine::TypeRegistry::Global());
  coretest::TestApp t;
  const std::string log = t.dataDir().string() + "_events.jsonl";
  std::filesystem::remove(log);
  t.Option("analytics-log", log);
  engine::App& app = t.StartWithGameContent();
  ASSERT_TRUE(app.scenes().LoadSceneNow("bath"));
  app.RunFrame();
  auto* controller =
      app.world().FindPath("GameController")->GetBehaviour<vantrel::pretend::PtdGameController>();
  // The controller and both objects are asserted because the calls below use them directly.
  ASSERT_NE(controller, nullptr);
  vantrel::pretend::PtdObject* boat = controller->GetObjectById("Boat");
  vantrel::pretend::PtdObject* bear = controller->GetObjectById("Bear");
  ASSERT_NE(boat, nullptr);
  ASSERT_NE(bear, nullptr);
  // Two splashes but one expected line: the first reaches the milestone reported as bath_played1,
  // the second adds nothing, and the bear's event is reported by its plain name.
  controller->BroadcastEvent(boat, vantrel::pretend::BaseSenderEv("boat", "ev_toy_splash"));
  controller->BroadcastEvent(boat, vantrel::pretend::BaseSenderEv("boat", "ev_toy_splash"));
  controller->BroadcastEvent(bear, vantrel::pretend::BaseSenderEv("bear", "ev_rubfull"));
  std::ifstream in(log);
  std::vector<std::string> events;
  // Cutting at the event key drops the varying time. On a line without that key find returns npos
  // and substr throws, so a malformed line cannot pass unnoticed.
  for (std::string line; std::getline(in, line);) events.push_back(line.substr(line.find(",\"event\"")));
  EXPECT_EQ(events,
            (std::vector<std::string>{R"(,"event":"bath_played1"})", R"(,"event":"bath_bear_clean"})"}));
  t.Stop();
  std::filesystem::remove(log);
}

}  // namespace
