// PtdSequential and PtdPuzzleable in small scenes driven by taps through the engine's pointer
// dispatch: a sequence shows its steps one after another with their start and end tweens and drops
// advances while a tween runs; a puzzle of three tappables is solved once, only when all three hold
// at the same time.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/node.h"
#include "pretend/components/ptd_scene_app.h"
#include "pretend/components/puzzleable.h"
#include "pretend/components/sequential.h"

namespace ptdtest {
namespace {

constexpr engine::Vec2 kNext{0, -400};

void TapAt(PtdSceneApp& t, engine::Vec2 canvasPos) {
  t.input().Tap(t.Next(), kCentre + canvasPos);
  t.RunInput();
}

// A step: a picture object with a start and an end tween of a quarter second each (16 frames).
std::string Step(const std::string& name, float x) {
  return NodeJson(name, {x, 200}, {100, 100},
                  R"({ "type": "Image" }, { "type": "PtdObject" }, )" + WaitTween("tw_in", 0.25f) + ", " +
                      WaitTween("tw_out", 0.25f));
}

std::string SequenceScene() {
  return Step("Step1", -200) + ", " + Step("Step2", 0) + ", " + Step("Step3", 200) + ", " +
         Button("Next", kNext, "next", "ev_next") + ", " +
         NodeJson("Story", {0, 450}, {50, 50},
                  R"({ "type": "PtdObject" }, { "type": "PtdSequential",
           "m_sequences": [ "@Canvas/Main/Objects/Step1:PtdObject", "@Canvas/Main/Objects/Step2:PtdObject",
                            "@Canvas/Main/Objects/Step3:PtdObject" ],
           "m_startTweenId": "tw_in", "m_doneTweenId": "tw_out",
           "m_sequenceEvs": [ )" +
                      GlobalFilter("next", "ev_next") +
                      R"( ],
           "m_hasDoneEv": true, "m_onDoneEv": { "m_senderId": "story", "m_eventId": "ev_story_done" } })");
}

std::vector<bool> Shown(PtdSceneApp& t) {
  return {t.Obj("Step1")->activeSelf(), t.Obj("Step2")->activeSelf(), t.Obj("Step3")->activeSelf()};
}

TEST(PtdSequentialScene, StepsFollowEachOtherWithTheirTweensAndFastAdvancesAreDropped) {
  PtdSceneApp t;
  t.PlayScene(SequenceScene());
  t.Start();
  using V = std::vector<bool>;
  EXPECT_EQ(Shown(t), (V{true, false, false}));

  // Step 1's start tween still runs: the advance is dropped, not kept for later.
  TapAt(t, kNext);
  EXPECT_EQ(Shown(t), (V{true, false, false}));
  t.Frames(20);
  EXPECT_EQ(Shown(t), (V{true, false, false}));

  TapAt(t, kNext);
  // Step 1 plays its end tween while step 2 comes in, and is hidden once that tween is over.
  EXPECT_EQ(Shown(t), (V{true, true, false}));
  t.Frames(20);
  EXPECT_EQ(Shown(t), (V{false, true, false}));
  EXPECT_EQ(t.Count("ev_story_done"), 0u);

  TapAt(t, kNext);
  EXPECT_EQ(t.Count("ev_story_done"), 0u);  // not before the last step's start tween has finished
  t.Frames(20);
  EXPECT_EQ(Shown(t), (V{false, false, true}));
  EXPECT_EQ(t.Count("ev_story_done"), 1u);

  // Past the last step further advances do nothing.
  TapAt(t, kNext);
  t.Frames(20);
  EXPECT_EQ(Shown(t), (V{false, false, true}));
  EXPECT_EQ(t.Count("ev_story_done"), 1u);
}

// A tappable piece with three reactions that counts as solved on its second one.
std::string Piece(const std::string& name, float x, bool saveable = false) {
  return NodeJson(name, {x, 0}, {100, 100},
                  std::string(R"({ "type": "Image" }, { "type": "PtdObject", "m_isSaveable": )") +
                      (saveable ? "true" : "false") + R"( },
      { "type": "PtdTappable", "m_startIdx": -1, "m_isPuzzleable": true, "m_puzzleableIdx": 1,
        "m_tapData": [ )" +
                      Ev(name, "ev_" + name + "_0") + ", " + Ev(name, "ev_" + name + "_1") + ", " +
                      Ev(name, "ev_" + name + "_2") + " ] }");
}

TEST(PtdPuzzleableScene, SolvedOnceAndOnlyWhenAllThreePiecesHoldAtOnce) {
  PtdSceneApp t;
  t.PlayScene(Piece("A", -200) + ", " + Piece("B", 0) + ", " + Piece("C", 200) + ", " +
              NodeJson("Puzzle", {0, 400}, {50, 50}, R"({ "type": "PtdObject" }, { "type": "PtdPuzzleable",
                "m_puzzleables": [ "@Canvas/Main/Objects/A:PtdTappable", "@Canvas/Main/Objects/B:PtdTappable",
                                   "@Canvas/Main/Objects/C:PtdTappable" ],
                "m_onSolvedEv": { "m_senderId": "puzzle", "m_eventId": "ev_solved" } })"));
  t.Start();
  const engine::Vec2 a{-200, 0}, b{0, 0}, c{200, 0};
  // A and B reach their solved reaction; A moves on before C gets there: never all three at once.
  for (engine::Vec2 p : {a, a, b, b, a, c, c}) TapAt(t, p);
  t.Frames(4);
  EXPECT_EQ(t.Count("ev_solved"), 0u);
  // A goes round to its solved reaction again (2 -> 0 -> 1): now all three hold.
  TapAt(t, a);
  TapAt(t, a);
  t.Frames(4);
  EXPECT_EQ(t.Count("ev_solved"), 1u);
  // Unsolved and solved again: the puzzle stays solved for the visit and says so only once.
  for (int i = 0; i < 3; ++i) TapAt(t, a);
  t.Frames(4);
  EXPECT_EQ(t.Count("ev_solved"), 1u);
}

std::string RememberingPuzzleScene() {
  return Piece("A", -200, true) + ", " + Piece("B", 0, true) + ", " +
         NodeJson("Puzzle", {0, 400}, {50, 50}, R"({ "type": "PtdObject", "m_isSaveable": true },
           { "type": "PtdPuzzleable", "m_remembersSolved": true,
             "m_puzzleables": [ "@Canvas/Main/Objects/A:PtdTappable", "@Canvas/Main/Objects/B:PtdTappable" ],
             "m_onSolvedEv": { "m_senderId": "puzzle", "m_eventId": "ev_solved" } })");
}

// A puzzle that remembers it was solved does not announce the same solving again when the scene is
// visited again or the game restarts with its pieces still in place; once they come apart, a new
// solving is announced once more.
TEST(PtdPuzzleableScene, ARememberingPuzzleAnnouncesEachSolvingOnceAcrossVisitsAndRestarts) {
  PtdSceneApp t;
  t.PlayScene(RememberingPuzzleScene());
  t.Start();
  const engine::Vec2 a{-200, 0}, b{0, 0};
  for (engine::Vec2 p : {a, a, b, b}) TapAt(t, p);
  t.Frames(4);
  ASSERT_EQ(t.Count("ev_solved"), 1u);

  t.Controller()->ToScene("other");
  t.Frames(2);
  t.Controller()->ToScene("play");
  t.Frames(4);
  EXPECT_EQ(t.Count("ev_solved"), 0u) << "the same solving, seen again on the next visit";
  EXPECT_TRUE(t.Obj("Puzzle")->GetBehaviour<vantrel::pretend::PtdPuzzleable>()->HasSolved());

  t.Controller()->ToScene("other");
  t.Frames(2);
  t.Stop();
  t.Start();
  t.Frames(4);
  EXPECT_EQ(t.Count("ev_solved"), 0u) << "and after a restart";

  // A moves off its solved reaction and back (1 -> 2 -> 0 -> 1): a new solving.
  TapAt(t, a);
  t.Frames(2);
  EXPECT_FALSE(t.Obj("Puzzle")->GetBehaviour<vantrel::pretend::PtdPuzzleable>()->HasSolved());
  TapAt(t, a);
  TapAt(t, a);
  t.Frames(4);
  EXPECT_EQ(t.Count("ev_solved"), 1u);
}

}  // namespace
}  // namespace ptdtest
