// The care scenes' helper components in small scenes: the soap alpha clamp, the hand switcher, the
// random event list, the random number, the sound silencer, the tween reset and the score panel.
// Requests are events routed from another object ("Sender"), as scene objects send them.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "audio/audio_system.h"
#include "audio/sfx_manager.h"
#include "core/vantrel_engine.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui_elements.h"
#include "game/care/bath_soap_alpha_controller.h"
#include "game/care/care_scene_app.h"
#include "game/care/hand_switcher.h"
#include "game/care/minigame_panel.h"
#include "game/care/random_event_list.h"
#include "game/care/tweens_controller.h"
#include "game/shell/quenfold_ptd_system.h"
#include "pretend/core/event_records.h"
#include "tween/tween_chainer.h"

namespace caretest {
namespace {

using vantrel::pretend::BaseSenderEv;
using vantrel::pretend::EventScope;

// --- soap alpha -------------------------------------------------------------------------------------

TEST(BathSoapAlphaController, SoapingLiftsANegativeAlphaToZeroAndAStrokeCapsItAtOne) {
  // One request: the alpha the suds start with, the sender and id of the event, and the alpha
  // expected afterwards.
  struct Row {
    float alpha;
    const char* sender;
    const char* id;
    float after;
  };
  // Each request guards one bound only. A squeeze turns -0.5 into 0 but leaves 1.4 alone, and a
  // scrub turns 1.4 into 1 but leaves -0.5 alone. The 0.5 rows show that an alpha already in range
  // is not touched by either.
  const std::vector<Row> rows = {
      {-0.5f, "bottle", "ev_squeeze", 0.0f}, {1.4f, "bottle", "ev_squeeze", 1.4f},
      {0.5f, "bottle", "ev_squeeze", 0.5f},  {1.4f, "sponge", "ev_scrub", 1.0f},
      {-0.5f, "sponge", "ev_scrub", -0.5f},  {0.5f, "sponge", "ev_scrub", 0.5f},
  };
  CareSceneApp t;
  // The clamp works on the Image of its own node, so both components sit on Suds. The Sponge
  // around it only gives the path used below.
  const std::string suds = NodeJson("Suds", {0, 20}, {80, 40},
                                    R"({ "type": "Image" },
      { "type": "BathSoapAlphaController", "m_onSoapStart": )" +
                                        GlobalFilter("bottle", "ev_squeeze") + R"(, "m_onDrag": )" +
                                        GlobalFilter("sponge", "ev_scrub") + " }");
  t.PlayScene(
      NodeJson("Sponge", {0, 0}, {100, 80}, R"({ "type": "PtdObject" })", R"("children": [ )" + suds + " ]"));
  t.Start();
  auto* image = t.Get<engine::Image>("Canvas/Main/Objects/Sponge/Suds");
  auto* clamp = t.Get<quenfold::BathSoapAlphaController>("Canvas/Main/Objects/Sponge/Suds");
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.id) + " from " + std::to_string(row.alpha));
    // Set afresh for every row, so no row depends on what the one before it left behind.
    image->color.a = row.alpha;
    // Handed straight to the component instead of being routed, because the return value is
    // checked too: a matching request counts as taken even when the alpha needs no change.
    EXPECT_TRUE(clamp->OnReceiveEvent(BaseSenderEv(row.sender, row.id), EventScope::Global));
    EXPECT_EQ(image->color.a, row.after);
  }
  // Anything else is not taken.
  EXPECT_FALSE(clamp->OnReceiveEvent(BaseSenderEv("bottle", "ev_other"), EventScope::Global));
}

// --- hands --------------------------------------------------------------------------------------------

std::string HandsScene() {
  // The four names must agree with the paths in the switcher's JSON below and with the list in the
  // test's shown().
  std::string hands;
  for (const char* name : {"LeftBack", "RightBack", "LeftFront", "RightFront"})
    hands +=
        std::string(hands.empty() ? "" : ", ") + NodeJson(name, {0, 0}, {60, 60}, R"({ "type": "Image" })");
  // The filters overlap on purpose. ev_both is both a reset and a switch, and ev_wave has two
  // switches with different flags, so the result tells which entry acted. A flag left out of a
  // switch counts as false: ev_hold names only the front hands, and the back ones are expected to
  // be hidden.
  const std::string switcher = R"({ "type": "HandSwitcher",
      "m_handLeftBack": "@Canvas/Main/Objects/Bear/LeftBack", "m_handRightBack": "@Canvas/Main/Objects/Bear/RightBack",
      "m_handLeftFront": "@Canvas/Main/Objects/Bear/LeftFront", "m_handRightFront": "@Canvas/Main/Objects/Bear/RightFront",
      "m_eventReset": [ )" + GlobalFilter("duck", "ev_take") +
                               ", " + GlobalFilter("duck", "ev_both") + R"( ],
      "m_eventSwitch": [
        { "m_type": "Global", "m_senderId": "duck", "m_eventId": "ev_hold", "m_leftFrontActive": true, "m_rightFrontActive": true },
        { "m_type": "Global", "m_senderId": "duck", "m_eventId": "ev_wave", "m_leftBackActive": true, "m_rightFrontActive": true },
        { "m_type": "Global", "m_senderId": "duck", "m_eventId": "ev_wave", "m_leftFrontActive": true },
        { "m_type": "Global", "m_senderId": "duck", "m_eventId": "ev_both", "m_rightFrontActive": true } ] })";
  return NodeJson("Bear", {0, 0}, {300, 300}, R"({ "type": "PtdObject" }, )" + switcher,
                  R"("children": [ )" + hands + " ]");
}

TEST(HandSwitcher, ResetOpensTheHandsAndEachSwitchSetsAllFourByItsFlags) {
  CareSceneApp t;
  t.PlayScene(HandsScene());
  t.Start();
  // Reads the hands in the fixed order left back, right back, left front, right front; the
  // expected vectors below use the same order.
  auto shown = [&t] {
    std::vector<bool> out;
    for (const char* name : {"LeftBack", "RightBack", "LeftFront", "RightFront"})
      out.push_back(t.Obj(std::string("Bear/") + name)->activeSelf());
    return out;
  };
  // The authored state until an event says otherwise.
  EXPECT_EQ(shown(), (std::vector<bool>{true, true, true, true}));
  struct Row {
    const char* id;
    std::vector<bool> after;
  };
  // The rows are one sequence on the same scene, so their order matters: ev_nothing must leave
  // exactly what the ev_hold before it set. If the second ev_wave switch acted as well, only the
  // left front hand would show; if ev_both were taken as a switch, only the right front one would.
  const std::vector<Row> rows = {
      {"ev_hold", {false, false, true, true}}, {"ev_take", {true, true, false, false}},
      {"ev_wave", {true, false, false, true}},  // only the first matching switch acts
      {"ev_both", {true, true, false, false}},  // reset filters are tried before switch filters
      {"ev_hold", {false, false, true, true}}, {"ev_nothing", {false, false, true, true}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.id);
    t.Send("duck", row.id);
    EXPECT_EQ(shown(), row.after);
  }
}

// --- random event list --------------------------------------------------------------------------------

std::string TasksScene() {
  // Builds two matching lists: for task a, the listed event ev_task_a and a filter that takes
  // ev_task_a off the list when game sends ev_done_a. The ids must match to the letter, or the
  // removal would find nothing to remove.
  std::string list, removes;
  for (const char* task : {"a", "b", "c"}) {
    list += std::string(list.empty() ? "" : ", ") + Ev("tasks", std::string("ev_task_") + task);
    removes += std::string(removes.empty() ? "" : ", ") +
               R"({ "m_type": "Global", "m_senderId": "game", "m_eventId": "ev_done_)" + task +
               R"(", "m_evToRemove": "ev_task_)" + task + R"(" })";
  }
  return NodeJson("Tasks", {0, 0}, {50, 50},
                  R"({ "type": "PtdObject" }, { "type": "RandomEventList",
      "m_onRandomEvs": [ )" +
                      GlobalFilter("game", "ev_next") + R"( ], "m_eventList": [ )" + list +
                      R"( ], "m_onRemoveList": [ )" + removes + R"( ],
      "m_onEmptyList": )" +
                      Ev("tasks", "ev_all_done") + " }");
}

// The task ids the spy saw from `from` on.
std::multiset<std::string> TasksSeen(CareSceneApp& t, size_t from) {
  // A multiset keeps repeats, so its size is the number of tasks sent and count() tells how often
  // one of them was drawn.
  std::multiset<std::string> out;
  const std::vector<std::string> ids = t.Ids();
  for (size_t i = from; i < ids.size(); ++i)
    if (ids[i].rfind("ev_task_", 0) == 0) out.insert(ids[i]);
  return out;
}

TEST(RandomEventList, RequestsSendOnlyListedEventsAndRemovedOnesNeverAgain) {
  CareSceneApp t;
  t.PlayScene(TasksScene());
  t.Start();
  // Remembers how much the spy has seen so far, so that only events sent after this point are
  // counted.
  size_t mark = t.Ids().size();
  // The draws are random, so the loop is long enough for a missing task to mean a fault and not
  // bad luck: if the three are equally likely, the chance of one given task staying away for 60
  // draws is (2/3)^60, about 3 in 100 billion.
  for (int i = 0; i < 60; ++i) t.Send("game", "ev_next");
  std::multiset<std::string> seen = TasksSeen(t, mark);
  EXPECT_EQ(seen.size(), 60u);
  EXPECT_GT(seen.count("ev_task_a"), 0u);
  EXPECT_GT(seen.count("ev_task_b"), 0u);
  EXPECT_GT(seen.count("ev_task_c"), 0u);

  t.Send("game", "ev_done_a");
  t.Send("game", "ev_done_a");  // no longer listed: nothing changes
  auto* list = t.Get<quenfold::RandomEventList>("Canvas/Main/Objects/Tasks");
  EXPECT_EQ(list->EventList().size(), 2u);
  // The mark is moved past the first 60 draws, which do contain ev_task_a; counting from the old
  // mark would make the check for zero fail.
  mark = t.Ids().size();
  for (int i = 0; i < 40; ++i) t.Send("game", "ev_next");
  seen = TasksSeen(t, mark);
  EXPECT_EQ(seen.size(), 40u);
  EXPECT_EQ(seen.count("ev_task_a"), 0u);
  // Two tasks are still listed, so the empty event must not have gone out yet.
  EXPECT_EQ(t.Count("ev_all_done"), 0u);
}

TEST(RandomEventList, RemovingTheLastEventSendsTheEmptyEventOnceAndLaterRequestsSendNothing) {
  CareSceneApp t;
  t.PlayScene(TasksScene());
  t.Start();
  // Removed in another order than they are listed, with the empty event checked before and after
  // the last removal: it belongs to the list running empty, not to a removal as such.
  t.Send("game", "ev_done_b");
  t.Send("game", "ev_done_c");
  EXPECT_EQ(t.Count("ev_all_done"), 0u);
  t.Send("game", "ev_done_a");
  EXPECT_EQ(t.Count("ev_all_done"), 1u);
  // Taken before the direct call below, which goes to the component without being routed and so
  // adds nothing to what the spy sees. That is why the total grows by two and not by three.
  const size_t mark = t.Ids().size();
  auto* list = t.Get<quenfold::RandomEventList>("Canvas/Main/Objects/Tasks");
  // A request on the empty list still counts as handled, and sends nothing.
  EXPECT_TRUE(list->OnReceiveEvent(BaseSenderEv("game", "ev_next"), EventScope::Global));
  t.Send("game", "ev_next");
  t.Send("game", "ev_done_a");
  EXPECT_EQ(t.Ids().size(), mark + 2);  // only the two requests themselves
  EXPECT_EQ(t.Count("ev_all_done"), 1u);
  // With nothing left to choose from, the draw gives -1, which is no valid index.
  EXPECT_EQ(list->GetRandom(), -1);
}

// --- random number ------------------------------------------------------------------------------------

std::string DiceScene(int min, int max, const std::string& extra = "") {
  // Two separate ranges: min and max belong to the answer to ev_roll, while the draw at start uses
  // the component's own 4 to 6. The drawn number is appended to the event id, so a roll of 2 is
  // sent as ev_pick2. The extra text is pasted in behind the last field, so it has to begin with a
  // comma.
  return NodeJson("Dice", {0, 0}, {50, 50},
                  R"({ "type": "PtdObject" }, { "type": "RandomNumber",
      "m_randomNumberEvs": [ { "m_type": "Global", "m_senderId": "game", "m_eventId": "ev_roll",
        "m_onRandomNumberEv": { "m_senderId": "dice", "m_eventId": "ev_pick", "m_minNumber": )" +
                      std::to_string(min) + R"(, "m_maxNumber": )" + std::to_string(max) +
                      R"( } } ],
      "m_randomOnStart": true, "m_minNumber": 4, "m_maxNumber": 6)" +
                      extra + " }");
}

TEST(RandomNumber, DrawsCoverBothBoundsAndNothingOutside) {
  struct Row {
    int min, max;
    std::set<std::string> ids;
  };
  // An ordinary range, one that reaches below zero, where the minus sign becomes part of the id,
  // and one with a single possible value.
  const std::vector<Row> rows = {
      {1, 3, {"ev_pick1", "ev_pick2", "ev_pick3"}},
      {-2, 0, {"ev_pick-2", "ev_pick-1", "ev_pick0"}},
      {5, 5, {"ev_pick5"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.min);
    CareSceneApp t;
    t.PlayScene(DiceScene(row.min, row.max));
    t.Start();
    std::set<std::string> seen;
    for (int i = 0; i < 120; ++i) t.Send("game", "ev_roll");
    // The spy has also seen the draw made at start, whose id begins with ev_startrandom; the
    // prefix keeps it out of the set.
    for (const auto& s : t.Spy()->seen)
      if (s.id.rfind("ev_pick", 0) == 0) {
        // A roll is sent under the m_senderId written in its event, lower case dice, unlike the
        // draw at start, which goes out under the node's name, Dice.
        EXPECT_EQ(s.sender, "dice");
        seen.insert(s.id);
      }
    // Comparing whole sets checks both directions at once: a bound that is not drawn and a number
    // outside the range each make them differ.
    EXPECT_EQ(seen, row.ids);
  }
}

TEST(RandomNumber, AtStartItSendsTheStartEventFromItsNodeNameOnlyWhileActive) {
  for (bool inactive : {false, true}) {
    SCOPED_TRACE(inactive);
    CareSceneApp t;
    t.PlayScene(DiceScene(1, 3, inactive ? R"(, "m_isInactive": true)" : ""));
    t.Start();
    std::vector<std::string> starts;
    for (const auto& s : t.Spy()->seen)
      if (s.id.rfind("ev_startrandom", 0) == 0) {
        EXPECT_EQ(s.sender, "Dice");
        starts.push_back(s.id);
      }
    if (inactive) {
      EXPECT_TRUE(starts.empty());
    } else {
      // The exact count comes first: it stops the test before starts[0] is read from an empty
      // vector, and it rules out a second draw at start.
      ASSERT_EQ(starts.size(), 1u);
      EXPECT_TRUE(starts[0] == "ev_startrandom4" || starts[0] == "ev_startrandom5" ||
                  starts[0] == "ev_startrandom6")
          << starts[0];
    }
  }
}

// A dice that is switched on by the very roll request it answers: the first roll is not lost.
TEST(RandomNumber, TheRequestThatSwitchesItOnIsAnsweredToo) {
  // The same ev_roll is named in m_activateEvs and in m_randomNumberEvs, so the component has to
  // switch itself on before it decides whether to answer.
  CareSceneApp t;
  t.PlayScene(DiceScene(1, 3, R"(, "m_isInactive": true, "m_activateEvs": [ { "m_type": "Global",
      "m_senderId": "game", "m_eventId": "ev_roll", "m_flag": true } ])"));
  t.Start();
  t.Send("game", "ev_roll");
  size_t picks = 0;
  // The comparison adds 1 for a matching id and 0 otherwise. Exactly one pick is wanted: none
  // would mean the roll was lost, two that it was answered twice.
  for (const auto& s : t.Spy()->seen) picks += s.id.rfind("ev_pick", 0) == 0;
  EXPECT_EQ(picks, 1u);
}

// --- silencing ------------------------------------------------------------------------------------

TEST(StopAllSfx, SilencingKeepsTheMusicAndFilteringSparesTheNamedSounds) {
  // The request to send, and whether each sound should still be playing after it.
  struct Row {
    const char* request;
    bool squeak, splash;
  };
  for (const Row& row : {Row{"ev_hush", false, false}, Row{"ev_hush_some", false, true}}) {
    SCOPED_TRACE(row.request);
    CareSceneApp t;
    t.PlayScene(NodeJson("Silencer", {0, 0}, {50, 50},
                         R"({ "type": "PtdObject" },
        { "type": "StopAllSfx", "m_onStopAllSfx": )" +
                             GlobalFilter("game", "ev_hush") + R"( },
        { "type": "StopAllSfx", "m_onStopAllSfx": )" +
                             GlobalFilter("game", "ev_hush_some") + R"(,
          "m_isFiltered": true, "m_filteredSounds": ["splash"] })"));
    t.Start();
    auto* gameEngine = vantrel::VantrelEngine::Instance();
    vantrel::SfxManager* sfx =
        gameEngine->GetSystem<vantrel::AudioSystem>()->GetManager<vantrel::SfxManager>();
    // The play scene is the menu (build index 0): the shell has started the menu music.
    ASSERT_EQ(gameEngine->GetSystem<quenfold::pretend::QuenfoldPtdSystem>()->GetCurrentBGM(), "tune_menu");
    sfx->PlaySound("squeak", -1);
    sfx->PlaySound("splash", -1);
    t.Frames(2);
    // All three must be heard before the request; otherwise a sound that had not started at all
    // would pass for one that was silenced.
    ASSERT_TRUE(sfx->IsSoundPlaying("tune_menu"));
    ASSERT_TRUE(sfx->IsSoundPlaying("squeak"));
    ASSERT_TRUE(sfx->IsSoundPlaying("splash"));
    t.Send("game", row.request);
    t.Frames(1);
    // The music is looked up in the same SfxManager as the effects, so the silencer has to tell it
    // apart from them.
    EXPECT_TRUE(sfx->IsSoundPlaying("tune_menu"));
    EXPECT_EQ(sfx->IsSoundPlaying("squeak"), row.squeak);
    EXPECT_EQ(sfx->IsSoundPlaying("splash"), row.splash);
  }
}

// --- tween reset ----------------------------------------------------------------------------------------

std::string Move(const std::string& id, engine::Vec2 to, float seconds) {
  // A single linear step whose shortest and longest duration are equal, so the position after a
  // given number of frames can be worked out in the tests.
  return R"({ "type": "TweenMove", "m_tweenData": { "m_id": ")" + id + R"(" }, "m_type": "UiRect",
      "m_moveData": [ { "m_pos": [)" +
         Num(to.x) + ", " + Num(to.y) + R"(], "m_tween": { "m_easeType": "Linear",
        "m_timeData": { "m_duration": { "m_min": )" +
         Num(seconds) + ", \"m_max\": " + Num(seconds) + " } } } } ] }";
}

// The toy is authored at (50, 50), away from the reset pose (0, 0), so that reaching the pose
// shows the reset really ran. The dance goes to x = 200 in 2 s. Passing an id that neither tween
// has gives a controller without a reset tween.
std::string ToyScene(const std::string& resetId) {
  return NodeJson("Toy", {50, 50}, {80, 80},
                  R"({ "type": "Image" }, { "type": "PtdObject" }, )" + Move("tw_reset", {0, 0}, 0.5f) +
                      ", " + Move("tw_dance", {200, 0}, 2.0f) + R"(,
      { "type": "TweensController", "m_tweenReset": ")" +
                      resetId + R"(", "m_StopSounds": true, "m_soundsToStop": ["squeak"],
        "m_tweensStopEvs": [
          { "m_type": "Global", "m_senderId": "game", "m_eventId": "ev_stop1", "m_onStoppedEv": )" +
                      Ev("toy", "ev_after1") + R"( },
          { "m_type": "Global", "m_senderId": "game", "m_eventId": "ev_stop2", "m_onStoppedEv": )" +
                      Ev("toy", "ev_after2") + R"( } ] })");
}

TEST(TweensController, TheObjectStartsInItsResetPose) {
  CareSceneApp t;
  t.PlayScene(ToyScene("tw_reset"));
  t.Start();
  EXPECT_TRUE(
      t.Get<vantrel::pretend::PtdObject>("Canvas/Main/Objects/Toy")->Tweener()->IsTweenPlaying("tw_reset"));
  // 40 frames are about 0.67 s, more than the 0.5 s the reset takes.
  t.Frames(40);
  EXPECT_NEAR(t.Obj("Toy")->rect().anchoredPosition.x, 0.0f, 1e-3);
  EXPECT_NEAR(t.Obj("Toy")->rect().anchoredPosition.y, 0.0f, 1e-3);
}

TEST(TweensController, TwoRequestsDuringOneResetRunItOnceAndSendTheSecondAfterEvent) {
  CareSceneApp t;
  t.PlayScene(ToyScene("tw_reset"));
  t.Start();
  // Lets the reset that runs at start finish first, so the dance begins at x = 0 and the figures
  // below hold.
  t.Frames(40);
  auto* tweener = t.Get<vantrel::pretend::PtdObject>("Canvas/Main/Objects/Toy")->Tweener();
  auto* sfx = vantrel::VantrelEngine::Instance()
                  ->GetSystem<vantrel::AudioSystem>()
                  ->GetManager<vantrel::SfxManager>();
  ASSERT_TRUE(tweener->PlayExistingTween("tw_dance"));
  t.Frames(32);  // about a quarter of the way
  const float danced = t.Obj("Toy")->rect().anchoredPosition.x;
  // 32 frames are 0.53 s of the 2 s dance, which puts the toy near 200 * 0.53 / 2 = 53.
  EXPECT_GT(danced, 40.0f);
  EXPECT_LT(danced, 55.0f);
  sfx->PlaySound("squeak");
  t.Frames(1);
  ASSERT_TRUE(sfx->IsSoundPlaying("squeak"));

  // Read again because the dance has moved on during the frame that started the sound; the reset
  // sets out from here.
  const float atStop = t.Obj("Toy")->rect().anchoredPosition.x;
  t.Send("game", "ev_stop1");
  // Checked before another frame runs: the request itself ends the dance and starts the reset.
  EXPECT_FALSE(tweener->IsTweenPlaying("tw_dance"));
  EXPECT_TRUE(tweener->IsTweenPlaying("tw_reset"));
  t.Frames(1);
  EXPECT_FALSE(sfx->IsSoundPlaying("squeak"));
  t.Frames(15);  // 0.25 s into the reset, about half-way home
  // 16 frames of the reset's 30 have passed, so a little under half the way is left: from 55 that
  // is about 26, against the 27.5 compared with, hence the tolerance of 3.
  EXPECT_NEAR(t.Obj("Toy")->rect().anchoredPosition.x, atStop / 2.0f, 3.0f);
  t.Send("game", "ev_stop2");  // replaces the event to send; the reset is not restarted
  t.Frames(14);
  // 30 frames after the first request the reset is only just ending. Had ev_stop2 restarted it, it
  // would run until about frame 46, and the checks four frames further on would fail.
  EXPECT_EQ(t.Count("ev_after2"), 0u);
  t.Frames(4);  // the reset's 0.5 s are over
  EXPECT_NEAR(t.Obj("Toy")->rect().anchoredPosition.x, 0.0f, 1e-3);
  // The first request's event is dropped, not queued: one reset sends one after event, the latest
  // asked for.
  EXPECT_EQ(t.Count("ev_after1"), 0u);
  EXPECT_EQ(t.Count("ev_after2"), 1u);
  EXPECT_FALSE(t.Get<quenfold::TweensController>("Canvas/Main/Objects/Toy")->IsReseting());
  // More frames, to show that the event is not sent again once the reset is over.
  t.Frames(20);
  EXPECT_EQ(t.Count("ev_after2"), 1u);
  // A new request after the reset runs a new reset.
  t.Send("game", "ev_stop1");
  t.Frames(40);
  EXPECT_EQ(t.Count("ev_after1"), 1u);
}

TEST(TweensController, WithoutItsResetTweenARequestCompletesAtOnceWithOneWarning) {
  CareSceneApp t;
  t.PlayScene(ToyScene("tw_missing"));
  t.Start();
  engine::LogCapture log;
  t.Send("game", "ev_stop1");
  t.Send("game", "ev_stop2");
  // No frame runs between the requests, so each after event must go out while its own request is
  // being handled, which gives this alternating order.
  EXPECT_EQ(t.Ids(), (std::vector<std::string>{"ev_stop1", "ev_after1", "ev_stop2", "ev_after2"}));
  // Two requests but one warning: the missing tween is reported once, not each time it is asked
  // for.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "tw_missing"));
}

// --- score panel -------------------------------------------------------------------------------------

TEST(MinigamePanel, ShowPutsTheScoreInItsTextAndShowsThePanel) {
  CareSceneApp t;
  // The text starts as 0, so finding 42 later proves that Show wrote it.
  const std::string score = NodeJson("Score", {0, 0}, {200, 80}, R"({ "type": "Text", "text": "0" })");
  t.PlayScene(NodeJson("Panel", {0, 0}, {400, 300},
                       R"({ "type": "MinigamePanel", "m_scoreText": "@Canvas/Main/Objects/Panel/Score" })",
                       R"("active": false, "children": [ )" + score + " ]"));
  t.Start();
  // The panel is authored inactive, and its component has to be found all the same, since Show is
  // what switches the node on.
  auto* panel = t.Get<quenfold::MinigamePanel>("Canvas/Main/Objects/Panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(t.Obj("Panel")->activeSelf());
  panel->Show("42");
  EXPECT_TRUE(t.Obj("Panel")->activeSelf());
  EXPECT_EQ(t.Get<engine::Text>("Canvas/Main/Objects/Panel/Score")->text, "42");
}

}  // namespace
}  // namespace caretest
