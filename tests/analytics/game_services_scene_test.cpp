// The components that connect a scene to the services around it, on a pretend-play scene with the
// real analytics and rate prompt systems: events routed by the game controller report analytics
// events, count towards the rate prompt and ask for it; rewarded content is granted at start.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "analytics/analytics_manager.h"
#include "analytics/analytics_system.h"
#include "core/vantrel_engine.h"
#include "engine/type_registry.h"
#include "game/care/care_scene_app.h"
#include "pretend/components/game_services.h"
#include "prompts/rate_game_manager.h"

namespace {

using caretest::CareSceneApp;
using ptdtest::Ev;
using ptdtest::GlobalFilter;
using ptdtest::NodeJson;

// A service binding that remembers what it was handed.
class RecordingAnalytics : public engine::Behaviour, public quenfold::IAnalyticsManager {
  QF_BEHAVIOUR(RecordingAnalytics)

 public:
  void InitAnalyticsManager(quenfold::AnalyticsSystem&) override {}
  // The "send " and "count " prefixes let one list hold both kinds of call, so a test can check
  // which of the two methods was used as well as the order.
  void SendEvent(const std::string& ev) override { calls.push_back("send " + ev); }
  void OnWatchInterstitial() override {}
  void CheckEventCounter(const std::string& ev) override { calls.push_back("count " + ev); }
  std::vector<std::string> calls;
};

// SetUp() writes the engine and system prefabs as JSON, Start() adds the test's own objects and
// runs the scene, and Rate() and Calls() then read the running systems through the engine
// instance.
class GameServicesSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The analytics prefab below names this type by its string, so the type has to be registered
    // before Start() builds the scene.
    engine::TypeRegistry::Global().Register<RecordingAnalytics>();
    t.Content("prefabs/engine.json",
              R"({ "root": { "name": "VantrelEngine", "behaviours": [ { "type": "VantrelEngine",
      "m_systemTemplates": ["prefabs/systems/persisters", "prefabs/systems/audio", "prefabs/systems/analytics",
                            "prefabs/systems/rate", "prefabs/systems/shell"] } ] } })");
    t.Content("prefabs/systems/persisters.json", R"({ "root": { "name": "GamePersisters",
      "behaviours": [ { "type": "GamePersisters" } ],
      "children": [ { "name": "Ptd", "behaviours": [ { "type": "PtdPersister" } ] },
                    { "name": "Rate", "behaviours": [ { "type": "RatePersister" } ] },
                    { "name": "Analytic", "behaviours": [ { "type": "AnalyticPersister" } ] } ] } })");
    // The recorder sits on a child of the AnalyticsSystem node, and Calls() finds it again by
    // asking that system for its manager of this type.
    t.Content("prefabs/systems/analytics.json", R"({ "root": { "name": "Analytics",
      "behaviours": [ { "type": "AnalyticsSystem" } ],
      "children": [ { "name": "Recorder", "behaviours": [ { "type": "RecordingAnalytics" } ] } ] } })");
    // The threshold of 2 is what the rate test counts up to: change it and that test's expected
    // event counts change too.
    t.Content("prefabs/systems/rate.json", R"({ "root": { "name": "RateGameSys",
      "behaviours": [ { "type": "RateGameManager", "m_viewObj": "@View", "m_showCounter": 2 } ],
      "children": [ { "name": "View" } ] } })");
  }
  void Start(const std::string& objects) {
    t.PlayScene(objects);
    t.Start();
  }
  // Call only after Start(): the engine instance and the system are dereferenced as they come.
  static quenfold::RateGameManager& Rate() {
    return *vantrel::VantrelEngine::Instance()->GetSystem<quenfold::RateGameManager>();
  }
  // Returns the recorder's own list by reference, so it needs a started scene, and later events
  // show up in it.
  static std::vector<std::string>& Calls() {
    return vantrel::VantrelEngine::Instance()
        ->GetSystem<quenfold::AnalyticsSystem>()
        ->GetManager<RecordingAnalytics>()
        ->calls;
  }

  CareSceneApp t;
};

TEST_F(GameServicesSceneTest, AnalyticsEventsAreNamedByTheFilterOrByTheEventItself) {
  // ev_named matches the first and the last entry, and only the first may report. ev_plain has no
  // m_evName, so its own event id is sent. The counter flag sends bath_played to CheckEventCounter
  // instead of SendEvent.
  Start(NodeJson("Reporter", {0, 0}, {80, 80},
                 R"({ "type": "PtdObject" }, { "type": "PtdSendAnalyticsEvent", "m_sendEvs": [
      { "m_type": "Global", "m_senderId": "btn", "m_eventId": "ev_named", "m_evName": "shop_open" },
      { "m_type": "Global", "m_senderId": "btn", "m_eventId": "ev_plain" },
      { "m_type": "Global", "m_senderId": "btn", "m_eventId": "ev_counted", "m_evName": "bath_played", "m_isCounterEv": true },
      { "m_type": "Global", "m_senderId": "btn", "m_eventId": "ev_named", "m_evName": "second_match" } ] })"));
  t.Send("btn", "ev_named");
  t.Send("btn", "ev_plain");
  t.Send("btn", "ev_counted");
  // Right event, wrong sender: no entry may match, so nothing is added to the list.
  t.Send("other", "ev_named");
  // Comparing the whole list also proves that second_match was never reported.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"send shop_open", "send ev_plain", "count bath_played"}));
}

TEST_F(GameServicesSceneTest, TheRateCounterSendsItsEventWheneverTheCountIsAtTheThreshold) {
  // With a threshold of 2, the first count sends nothing, and the second and third send
  // ev_rate_due once each. The shower checks the same counter, so ev_show has no effect at count 0
  // and opens the view after the third count.
  Start(NodeJson("Counter", {0, 0}, {80, 80},
                 R"({ "type": "PtdObject" }, { "type": "PtdRateGameCounter",
      "m_onAddCount": [ )" +
                     GlobalFilter("btn", "ev_count") + R"( ],
      "m_onExceedMaxEv": )" +
                     Ev("rate", "ev_rate_due") + " }") +
        ", " +
        NodeJson("Shower", {0, 0}, {80, 80},
                 R"({ "type": "PtdObject" }, { "type": "PtdShowRateGame",
      "m_isCheckCounter": true, "m_shouldShowRateGame": [ )" +
                     GlobalFilter("btn", "ev_show") + " ] }"));
  t.Send("btn", "ev_show");
  EXPECT_FALSE(Rate().IsViewShowing());
  t.Send("btn", "ev_count");
  EXPECT_EQ(t.Count("ev_rate_due"), 0u);
  t.Send("btn", "ev_count");
  EXPECT_EQ(t.Count("ev_rate_due"), 1u);
  t.Send("btn", "ev_count");
  EXPECT_EQ(t.Count("ev_rate_due"), 2u);
  t.Send("btn", "ev_show");
  EXPECT_TRUE(Rate().IsViewShowing());
  // Opening the view also takes the counter back below its limit, so the next prompt has to be
  // earned again.
  EXPECT_FALSE(Rate().IsExceedCounter());
}

TEST_F(GameServicesSceneTest, RewardedContentIsGrantedAtStartAndOnEveryRequest) {
  Start(NodeJson("Reward", {0, 0}, {80, 80},
                 R"({ "type": "PtdObject" }, { "type": "PtdAdsRewarded", "m_shouldWatchEvs": [
      { "m_type": "Global", "m_senderId": "btn", "m_eventId": "ev_watch1", "m_onRewardedEv": )" +
                     Ev("reward", "ev_sticker") + R"( },
      { "m_type": "Global", "m_senderId": "btn", "m_eventId": "ev_watch2", "m_onRewardedEv": )" +
                     Ev("reward", "ev_hat") + " } ] }"));
  // No event has been sent yet, so these single grants come from the scene start alone.
  EXPECT_EQ(t.Count("ev_sticker"), 1u);
  EXPECT_EQ(t.Count("ev_hat"), 1u);
  const std::vector<std::string> ids = t.Ids();
  const auto sticker = std::find(ids.begin(), ids.end(), "ev_sticker");
  // The start grants follow the order of m_shouldWatchEvs. The counts above show that both ids are
  // present, so neither search stops at the end of the list.
  EXPECT_LT(sticker - ids.begin(), std::find(ids.begin(), ids.end(), "ev_hat") - ids.begin());
  // A request grants only the entry it matches: the hat goes from 1 to 2 and the sticker stays at
  // 1.
  t.Send("btn", "ev_watch2");
  EXPECT_EQ(t.Count("ev_hat"), 2u);
  EXPECT_EQ(t.Count("ev_sticker"), 1u);
}

}  // namespace
