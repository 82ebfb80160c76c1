// Recorders and trackers across real scene loads and restarts: facts recorded in one scene (the baby
// fed three times, the last outfit chosen, a temporary fact) are tracked in another; a milestone that
// is not repeatable is announced once for the life of the saved data, a repeatable one at every
// scene start; temporary facts vanish with the application. Also the counters, driven by taps.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/node.h"
#include "foundation/ui_rect_extensions.h"
#include "pretend/components/counter.h"
#include "pretend/components/ptd_scene_app.h"
#include "pretend/core/save_object_data.h"

namespace ptdtest {
namespace {

constexpr engine::Vec2 kSpoon{-200, -300};
constexpr engine::Vec2 kRed{0, -300};
constexpr engine::Vec2 kBlue{200, -300};

void TapAt(PtdSceneApp& t, engine::Vec2 canvasPos) {
  t.input().Tap(t.Next(), kCentre + canvasPos);
  t.RunInput();
}

// The nursery: feeding and dressing are recorded; a visit is recorded as a temporary fact.
std::string Nursery() {
  return Button("Spoon", kSpoon, "spoon", "ev_feed") + ", " +
         Button("Red", kRed, "wardrobe", "ev_outfit_red") + ", " +
         Button("Blue", kBlue, "wardrobe", "ev_outfit_blue") + ", " +
         NodeJson("Baby", {0, 200}, {100, 100}, R"({ "type": "PtdObject" },
      { "type": "PtdRecordNumber", "m_recordEvs": [
        { "m_type": "Global", "m_senderId": "spoon", "m_eventId": "ev_feed", "m_recordIds": ["fed"],
          "m_onRecordedEv": { "m_senderId": "baby", "m_eventId": "ev_fed_noted" } },
        { "m_type": "Global", "m_senderId": "spoon", "m_eventId": "ev_feed", "m_recordIds": ["fed_today"],
          "m_isTemporary": true } ] },
      { "type": "PtdRecordString", "m_recordEvs": [
        { "m_type": "Global", "m_senderId": "wardrobe", "m_eventId": "ev_outfit_", "m_compareEvType": "StartsWith",
          "m_recordIds": ["outfit"] } ] })");
}

// The hall tracks what happened in the nursery when it starts.
std::string Hall() {
  return NodeJson("Board", {0, 0}, {100, 100}, R"({ "type": "PtdObject" },
      { "type": "PtdTrackNumber", "m_trackEvs": [
        { "m_recordId": "fed", "m_threshold": 3, "m_onDoneEv": { "m_senderId": "board", "m_eventId": "ev_fed_milestone" },
          "m_onNotFoundEv": { "m_senderId": "board", "m_eventId": "ev_never_fed" } },
        { "m_recordId": "fed", "m_threshold": 3, "m_isRepeatable": true,
          "m_onDoneEv": { "m_senderId": "board", "m_eventId": "ev_well_fed" } },
        { "m_recordId": "fed_today", "m_isTemporary": true, "m_threshold": 1,
          "m_onDoneEv": { "m_senderId": "board", "m_eventId": "ev_fed_today" },
          "m_onNotFoundEv": { "m_senderId": "board", "m_eventId": "ev_not_fed_today" } } ] },
      { "type": "PtdTrackString", "m_trackEvs": [
        { "m_recordId": "outfit", "m_onNotFoundEv": { "m_senderId": "board", "m_eventId": "ev_no_outfit" } } ] })");
}

void ToScene(PtdSceneApp& t, const std::string& scene) {
  t.Controller()->ToScene(scene);
  t.Frames(2);
}

TEST(PtdRecordsScene, FactsRecordedInOneSceneAreTrackedInAnotherAcrossVisitsAndRestarts) {
  PtdSceneApp t;
  t.PlayScene(Nursery());
  t.Content("scenes/other.json", PretendScene("other", Hall()));
  t.Start();
  for (int i = 0; i < 3; ++i) TapAt(t, kSpoon);
  TapAt(t, kRed);
  TapAt(t, kBlue);
  EXPECT_EQ(t.Count("ev_fed_noted"), 3u);
  int fed = 0;
  EXPECT_TRUE(t.Persister()->GetRecord().TryGetInt("fed", fed));
  EXPECT_EQ(fed, 3);

  ToScene(t, "other");
  EXPECT_EQ(t.Count("ev_fed_milestone"), 1u);
  EXPECT_EQ(t.Count("ev_well_fed"), 1u);
  EXPECT_EQ(t.Count("ev_fed_today"), 1u);
  EXPECT_EQ(t.Count("ev_never_fed"), 0u);
  // The last outfit comes back as an event of its own, with an empty sender.
  ASSERT_EQ(t.Count("ev_outfit_blue"), 1u);
  EXPECT_EQ(t.Count("ev_outfit_red"), 0u);
  for (const auto& seen : t.Spy()->seen) {
    if (seen.id == "ev_outfit_blue") {
      EXPECT_EQ(seen.sender, "");
    }
  }

  // Back through the nursery: the milestone stays announced, the repeatable one comes again.
  ToScene(t, "play");
  ToScene(t, "other");
  EXPECT_EQ(t.Count("ev_fed_milestone"), 0u);
  EXPECT_EQ(t.Count("ev_well_fed"), 1u);
  t.Stop();

  // A restart: the saved facts are read from the file; the temporary one is gone.
  t.Start();
  ToScene(t, "other");
  EXPECT_EQ(t.Count("ev_fed_milestone"), 0u);
  EXPECT_EQ(t.Count("ev_well_fed"), 1u);
  EXPECT_EQ(t.Count("ev_outfit_blue"), 1u);
  EXPECT_EQ(t.Count("ev_fed_today"), 0u);
  EXPECT_EQ(t.Count("ev_not_fed_today"), 1u);
}

TEST(PtdRecordsScene, WithNothingRecordedTheTrackersSendTheirNotFoundEvents) {
  PtdSceneApp t;
  t.PlayScene(Hall());
  t.Start();
  EXPECT_EQ(t.Count("ev_never_fed"), 1u);
  EXPECT_EQ(t.Count("ev_not_fed_today"), 1u);
  EXPECT_EQ(t.Count("ev_no_outfit"), 1u);
  EXPECT_EQ(t.Count("ev_well_fed"), 0u);
}

TEST(PtdCounterScene, TheMaximumEventRepeatsAtOrAboveTheMaximumAndAResetStartsAgain) {
  PtdSceneApp t;
  t.PlayScene(Button("Add", {-200, 0}, "add", "ev_add") + ", " +
              Button("Reset", {0, 0}, "reset", "ev_reset") + ", " +
              Button("Raise", {200, 0}, "raise", "ev_raise") + ", " +
              NodeJson("Jar", {0, 300}, {100, 100}, R"({ "type": "PtdObject" }, { "type": "PtdCounter",
                "m_deltaEvs": [ { "m_type": "Global", "m_senderId": "add", "m_eventId": "ev_add", "m_delta": 1 },
                                { "m_type": "Global", "m_senderId": "reset", "m_eventId": "ev_reset", "m_delta": 1,
                                  "m_resetFirst": true } ],
                "m_maxEvs": [ { "m_type": "Global", "m_senderId": "raise", "m_eventId": "ev_raise", "m_max": 5 } ],
                "m_hasMaxEv": true, "m_maxCounter": 3,
                "m_onExceedMaxEv": { "m_senderId": "jar", "m_eventId": "ev_jar_full" } })"));
  t.Start();
  auto* counter = t.Obj("Jar")->GetBehaviour<vantrel::pretend::PtdCounter>();
  std::vector<size_t> full;
  for (int i = 0; i < 4; ++i) {
    TapAt(t, {-200, 0});
    full.push_back(t.Count("ev_jar_full"));
  }
  EXPECT_EQ(full, (std::vector<size_t>{0, 0, 1, 2}));
  TapAt(t, {0, 0});
  EXPECT_EQ(counter->Count(), 1);
  EXPECT_EQ(t.Count("ev_jar_full"), 2u);
  // A new maximum is not compared until the next delta.
  TapAt(t, {200, 0});
  for (int i = 0; i < 3; ++i) TapAt(t, {-200, 0});
  EXPECT_EQ(counter->Count(), 4);
  EXPECT_EQ(t.Count("ev_jar_full"), 2u);
  TapAt(t, {-200, 0});
  EXPECT_EQ(t.Count("ev_jar_full"), 3u);
}

// A scale tween of a sixteenth of a second to `scale`.
std::string ScaleTween(const std::string& id, float scale) {
  const std::string s = std::to_string(scale);
  return R"({ "type": "TweenScale", "m_tweenData": { "m_id": ")" + id + R"(" }, "m_type": "UiRect",
              "m_scaleData": [ { "m_scale": [)" +
         s + ", " + s + R"(], "m_tween": { "m_easeType": "Linear",
                "m_timeData": { "m_duration": { "m_min": 0.0625, "m_max": 0.0625 } } } } ] })";
}

TEST(PtdCounterTweenScene, EachEventPlaysTheNextTweenWrappingRound) {
  PtdSceneApp t;
  t.PlayScene(Button("Poke", {-200, 0}, "poke", "ev_poke") + ", " +
              NodeJson("Drum", {100, 300}, {100, 100},
                       R"({ "type": "Image" }, { "type": "PtdObject" }, )" + ScaleTween("tw_a", 1.5f) + ", " +
                           ScaleTween("tw_b", 2.0f) + ", " + ScaleTween("tw_c", 0.5f) +
                           R"(, { "type": "PtdCounterTween", "m_tweenIds": ["tw_a", "tw_b", "tw_c"],
                             "m_tweenEvs": [ )" +
                           GlobalFilter("poke", "ev_poke") + " ] }"));
  t.Start();
  std::vector<float> scales;
  for (int i = 0; i < 4; ++i) {
    TapAt(t, {-200, 0});
    t.Frames(8);
    scales.push_back(vantrel::UiRectExtensions::Scale(t.Obj("Drum")->rect()).x);
  }
  EXPECT_EQ(scales, (std::vector<float>{1.5f, 2.0f, 0.5f, 1.5f}));
}

}  // namespace
}  // namespace ptdtest
