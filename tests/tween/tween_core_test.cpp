// Timing of tween nodes and chains: delays, the update that lands on the end, loops, pause, stop,
// fast-forward and completion callbacks.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/world.h"
#include "foundation/random_seed_scope.h"
#include "tween/easing.h"
#include "tween/tween.h"
#include "tween/tween_lerp_data.h"
#include "tween/tween_lerper.h"
#include "tween/tween_move.h"
#include "tween_test_util.h"

namespace vantrel {
namespace {

using tweentest::RecordingTarget;
using Target = RecordingTarget<TweenMoveData>;

// One update: what UpdateTween returns and the value the target holds afterwards.
struct Step {
  bool running;
  float value;
};

void ExpectSteps(CTween<TweenMoveData>& tween, Target& target, float dt, const std::vector<Step>& steps,
                 const std::string& label) {
  for (size_t i = 0; i < steps.size(); ++i) {
    const bool running = tween.UpdateTween(dt);
    EXPECT_EQ(running, steps[i].running) << label << ", update " << i + 1;
    EXPECT_NEAR(target.value[0], steps[i].value, 1e-4f) << label << ", update " << i + 1;
  }
}

TEST(TweenCoreTest, SingleNodeTiming) {
  struct Case {
    std::string name;
    float duration;
    float delay;
    float dt;
    // One entry per update, ending with at least one that returns false, because the test expects
    // an idle tween once the list is used up.
    std::vector<Step> steps;
  };
  // The 0.25 s step is exact in binary, so four of them add up to exactly 1 and the landing on the
  // end does not depend on rounding. With zero duration the second update is already past the end,
  // so 10 is written by the same update that returns false.
  const std::vector<Case> cases = {
      // The first update leaves the zero delay; the fifth lands exactly on 1; the sixth is past it.
      {"no delay",
       1.0f,
       0.0f,
       0.25f,
       {{true, 0}, {true, 2.5f}, {true, 5}, {true, 7.5f}, {true, 10}, {false, 10}}},
      // Elapsed 0.25 and 0.5 still wait (inclusive); 0.75 starts the interpolation without moving.
      {"delay 0.5",
       1.0f,
       0.5f,
       0.25f,
       {{true, 0}, {true, 0}, {true, 0}, {true, 2.5f}, {true, 5}, {true, 7.5f}, {true, 10}, {false, 10}}},
      // The 0.2 s by which the delay is overshot are not carried into the interpolation.
      {"delay overshoot discarded",
       1.0f,
       0.3f,
       0.25f,
       {{true, 0}, {true, 0}, {true, 2.5f}, {true, 5}, {true, 7.5f}, {true, 10}, {false, 10}}},
      {"zero duration", 0.0f, 0.0f, 0.25f, {{true, 0}, {false, 10}}},
      // A step larger than what is left ends the node; the final write is still the end value.
      {"step past the end", 0.3f, 0.0f, 0.25f, {{true, 0}, {true, 0.25f / 0.3f * 10.0f}, {false, 10}}},
      {"idle after the end", 0.25f, 0.0f, 0.25f, {{true, 0}, {true, 10}, {false, 10}, {false, 10}}},
  };
  for (const Case& c : cases) {
    // The target starts at -1, a value no node here produces. An expected 0 on the first update
    // therefore proves that the start value was written, also while the node is still waiting out
    // its delay.
    Target target(TweenValues(-1.0f));
    CTween<TweenMoveData> tween(&target, "t");
    tween.Play(TweenLerpData(0.0f, 10.0f, c.duration, c.delay), LoopData(0));
    EXPECT_EQ(target.writes, 0) << c.name << ": playing writes nothing before the first update";
    ExpectSteps(tween, target, c.dt, c.steps, c.name);
    EXPECT_FALSE(tween.IsPlaying()) << c.name;
  }
}

// The loop count is the number of extra passes: 2 means three passes. A pass takes four updates
// here, so "restart twice" and "yoyo twice" last 12 updates and "yoyo once" lasts 8. Only the
// update that ends the last pass returns false; the ones that end earlier passes return true and
// hold the end value.
TEST(TweenCoreTest, LoopsRepeatTheChain) {
  struct Case {
    std::string name;
    LoopData loop;
    std::vector<Step> steps;
  };
  // 0 -> 10 over 1 s, updated by 0.5 s: leave delay, 5, 10, then the update past the end repeats.
  const std::vector<Case> cases = {
      {"once", LoopData(0), {{true, 0}, {true, 5}, {true, 10}, {false, 10}}},
      // Each restart lands on the end first, then jumps back to the start as the node leaves its delay.
      {"restart twice",
       LoopData(2, Loop::Restart),
       {{true, 0},
        {true, 5},
        {true, 10},
        {true, 10},
        {true, 0},
        {true, 5},
        {true, 10},
        {true, 10},
        {true, 0},
        {true, 5},
        {true, 10},
        {false, 10}}},
      // One repeat per leg: forwards, back, forwards; the easing is not mirrored (linear here).
      {"yoyo twice",
       LoopData(2, Loop::Yoyo),
       {{true, 0},
        {true, 5},
        {true, 10},
        {true, 10},
        {true, 10},
        {true, 5},
        {true, 0},
        {true, 0},
        {true, 0},
        {true, 5},
        {true, 10},
        {false, 10}}},
      {"yoyo once: there and back",
       LoopData(1, Loop::Yoyo),
       {{true, 0}, {true, 5}, {true, 10}, {true, 10}, {true, 10}, {true, 5}, {true, 0}, {false, 0}}},
  };
  for (const Case& c : cases) {
    Target target(TweenValues(0.0f));
    CTween<TweenMoveData> tween(&target, "t");
    tween.Play(TweenLerpData(0.0f, 10.0f, 1.0f, 0.0f), c.loop);
    // With 0.5 s steps over 1 s the fractions are exactly 0.5 and 1, so a pass reads start,
    // middle, end, and then one more update that is past the end.
    ExpectSteps(tween, target, 0.5f, c.steps, c.name);
    EXPECT_FALSE(tween.IsPlaying()) << c.name;
  }
}

TEST(TweenCoreTest, ChainOfNodesStartsEachNodeFromItsOwnStart) {
  Target target(TweenValues(0.0f));
  const std::vector<TweenLerpData> nodes = {TweenLerpData(0.0f, 10.0f, 0.5f, 0.0f),
                                            TweenLerpData(10.0f, 30.0f, 0.5f, 0.0f)};
  // There is no call to Play: a tween constructed with its nodes is already playing, and its first
  // update behaves like the first one after Play.
  CTween<TweenMoveData> tween(&target, nodes);
  ExpectSteps(tween, target, 0.25f,
              {{true, 0}, {true, 5}, {true, 10}, {true, 10}, {true, 10}, {true, 20}, {true, 30}, {false, 30}},
              "two nodes");
  // The index written follows the node being played and stays on the last one.
  EXPECT_EQ(target.indices, (std::vector<int>{0, 0, 0, 1, 1, 1, 1, 1}));
}

TEST(TweenCoreTest, YoyoChainRunsBackFromTheLastNode) {
  Target target(TweenValues(0.0f));
  const std::vector<TweenLerpData> nodes = {TweenLerpData(0.0f, 10.0f, 0.5f, 0.0f),
                                            TweenLerpData(10.0f, 30.0f, 0.5f, 0.0f)};
  // Yoyo reverses the whole chain, not just the values inside a node: the way back plays node 1
  // from 30 to 10 first and then node 0 from 10 to 0. The index must therefore end on 0, not on
  // the last node.
  CTween<TweenMoveData> tween(&target, nodes, LoopData(1, Loop::Yoyo));
  std::vector<float> values;
  while (tween.UpdateTween(0.5f)) values.push_back(target.value[0]);
  // The update that returns false also writes a value, but it ends the loop before that value is
  // stored, so it is added here.
  values.push_back(target.value[0]);
  // Forwards: 0, 10 | 10 ; 10, 30 | 30, back from node 1: 30, 10 | 10 ; node 0: 10, 0 | 0.
  EXPECT_EQ(values, (std::vector<float>{0, 10, 10, 10, 30, 30, 30, 10, 10, 10, 0, 0}));
  EXPECT_EQ(target.indices.back(), 0);
}

TEST(TweenCoreTest, NegativeLoopCountNeverEnds) {
  // An endless tween can be ended from outside in two ways, and both are tried: FastForward moves
  // the target to the end of the pass, Stop leaves it where it is.
  for (const bool fastForward : {false, true}) {
    Target target(TweenValues(0.0f));
    CTween<TweenMoveData> tween(&target, "t");
    tween.Play(TweenLerpData(0.0f, 10.0f, 0.5f, 0.0f), LoopData(-1, Loop::Restart));
    // A pass takes four updates (0, 5, 10, and the one past the end), so 1000 updates are 250
    // complete passes without a single false.
    for (int i = 0; i < 1000; ++i) ASSERT_TRUE(tween.UpdateTween(0.25f)) << "update " << i;
    tween.UpdateTween(0.25f);  // somewhere inside a pass
    // Update 1001 is the first of a new pass and has just written 0. That differs from the end
    // value 10, so the two ways of ending give different results.
    const float before = target.value[0];
    if (fastForward) {
      tween.FastForward();
      EXPECT_EQ(target.value[0], 10.0f);
    } else {
      tween.Stop();
      EXPECT_EQ(target.value[0], before);
    }
    EXPECT_FALSE(tween.IsPlaying());
    // Counted after the tween was ended, because FastForward itself writes to the target.
    const int writes = target.writes;
    EXPECT_FALSE(tween.UpdateTween(0.25f));
    EXPECT_EQ(target.writes, writes) << "an idle tween writes nothing";
  }
}

// FastForward finishes the current leg and drops the repeats that are left. After two updates of a
// yoyo the value is 5 and the result is 10, although the full run would have come back to 0. After
// six updates the value is 5 again, but the leg runs backwards, so the result is 0.
TEST(TweenCoreTest, FastForwardLandsOnTheEndOfTheLegThenRunning) {
  struct Case {
    std::string name;
    int updatesBefore;
    float expected;
  };
  // 0 -> 10 over 1 s, yoyo once, updated by 0.5 s: updates 1-4 go forwards, 5-8 come back.
  const std::vector<Case> cases = {
      {"forward leg", 2, 10.0f}, {"backward leg", 6, 0.0f}, {"not started", 0, 10.0f}};
  for (const Case& c : cases) {
    Target target(TweenValues(0.0f));
    CTween<TweenMoveData> tween(&target, TweenLerpData(0.0f, 10.0f, 1.0f, 0.0f));
    // Replaces the chain that the constructor already started, so the loop setting given here is
    // the one in force.
    tween.Play(TweenLerpData(0.0f, 10.0f, 1.0f, 0.0f), LoopData(1, Loop::Yoyo));
    for (int i = 0; i < c.updatesBefore; ++i) tween.UpdateTween(0.5f);
    tween.FastForward();
    EXPECT_EQ(target.value[0], c.expected) << c.name;
    EXPECT_FALSE(tween.IsPlaying()) << c.name;
  }
  // Idle: nothing is written.
  Target target(TweenValues(3.0f));
  // Built with an id but no nodes, so nothing is playing and FastForward has no end value to
  // write.
  CTween<TweenMoveData> tween(&target, "t");
  tween.FastForward();
  EXPECT_EQ(target.writes, 0);
}

TEST(TweenCoreTest, OvershootingCurvesAreClampedToStartAndEnd) {
  // Sixteen exact steps of 1/16 s over a 1 s node (after the update that leaves the delay).
  constexpr float kDt = 0.0625f;
  // The InBack curve t * t * ((s + 1) * t - s) is negative until t reaches s / (s + 1). With s =
  // 1.7 that is about 0.63, so steps 1 to 10 (up to 0.625) are held at the start and step 11
  // (0.6875) is the first to move.
  const float turn = Back::s / (Back::s + 1.0f);
  {
    Target target(TweenValues(0.0f));
    CTween<TweenMoveData> tween(&target, "t");
    tween.Play(
        TweenLerpData(TweenValues(0.0f), TweenValues(10.0f), TweenData(Easing::InBack, TimeData(1.0f, 0.0f))),
        LoopData(0));
    tween.UpdateTween(kDt);
    for (int i = 1; i <= 16; ++i) {
      // Step 16 gives a fraction of exactly 1, which still counts as running; one more update
      // would be needed to end the node.
      ASSERT_TRUE(tween.UpdateTween(kDt));
      const float f = kDt * static_cast<float>(i);
      if (f < turn) {
        EXPECT_EQ(target.value[0], 0.0f) << f << ": held at the start while the curve is negative";
      } else {
        EXPECT_GT(target.value[0], 0.0f) << f;
      }
      EXPECT_LE(target.value[0], 10.0f) << f;
    }
    EXPECT_EQ(target.value[0], 10.0f);
  }
  {
    Target target(TweenValues(0.0f));
    CTween<TweenMoveData> tween(&target, "t");
    tween.Play(TweenLerpData(TweenValues(0.0f), TweenValues(10.0f),
                             TweenData(Easing::OutBack, TimeData(1.0f, 0.0f))),
               LoopData(0));
    tween.UpdateTween(kDt);
    for (int i = 1; i <= 16; ++i) {
      ASSERT_TRUE(tween.UpdateTween(kDt));
      const float f = kDt * static_cast<float>(i);
      // OutBack is InBack mirrored, so it rises above 1 once the fraction passes 1 - turn. With s
      // = 1.7 that is about 0.37: step 5 (0.3125) is still below the end and step 6 (0.375) is the
      // first one held at it.
      if (f > 1.0f - turn) {
        EXPECT_EQ(target.value[0], 10.0f) << f << ": held at the end while the curve is above 1";
      } else {
        EXPECT_LT(target.value[0], 10.0f) << f;
      }
    }
  }
}

TEST(TweenCoreTest, PausedTweenHoldsAndStillCountsAsPlaying) {
  Target target(TweenValues(0.0f));
  CTween<TweenMoveData> tween(&target, "t");
  tween.Play(TweenLerpData(0.0f, 10.0f, 1.0f, 0.0f), LoopData(0));
  tween.UpdateTween(0.25f);
  tween.UpdateTween(0.25f);
  ASSERT_EQ(target.value[0], 2.5f);
  tween.Pause();
  // The write count is compared as well as the value, because rewriting 2.5 on each paused update
  // would leave the value unchanged and go unnoticed.
  const int writes = target.writes;
  // Ten updates add up to 2.5 s, more than the whole node lasts. If time were counted during the
  // pause, the update after Resume would end the tween instead of giving 5.
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(tween.UpdateTween(0.25f));
  EXPECT_EQ(target.value[0], 2.5f);
  EXPECT_EQ(target.writes, writes);
  EXPECT_TRUE(tween.IsPlaying());
  tween.Resume();
  tween.UpdateTween(0.25f);
  EXPECT_EQ(target.value[0], 5.0f) << "resumes where it was paused";
}

TEST(TweenCoreTest, ChainWithoutNodesEndsAtOnceWithoutTouchingTheTarget) {
  Target target(TweenValues(4.0f));
  CTween<TweenMoveData> tween(&target, "t");
  // Three repeats are asked for, yet they must not keep an empty chain alive. The tween counts as
  // playing until its first update, which finds no node and ends it.
  tween.Play(std::span<const TweenLerpData>(), LoopData(3, Loop::Yoyo));
  EXPECT_TRUE(tween.IsPlaying());
  EXPECT_FALSE(tween.UpdateTween(0.25f));
  EXPECT_FALSE(tween.IsPlaying());
  EXPECT_EQ(target.writes, 0);
  // Played again because the update above ended the tween; this time FastForward has to cope with
  // a chain that has no end value.
  tween.Play(std::span<const TweenLerpData>(), LoopData(0));
  tween.FastForward();
  EXPECT_EQ(target.writes, 0);
  EXPECT_FALSE(tween.IsPlaying());
}

// The fraction is elapsed time over duration. With a zero duration a zero step gives 0 / 0, which
// is not a number and must not reach the target, while a step of 0.25 gives infinity, which is
// past the end and finishes the node.
TEST(TweenCoreTest, ZeroDeltaOnAZeroDurationNodeWaitsForAPositiveDelta) {
  Target target(TweenValues(0.0f));
  CTween<TweenMoveData> tween(&target, "t");
  tween.Play(TweenLerpData(0.0f, 10.0f, 0.0f, 0.0f), LoopData(0));
  EXPECT_TRUE(tween.UpdateTween(0.25f));  // leaves the delay
  EXPECT_TRUE(tween.UpdateTween(0.0f));   // 0 / 0: nothing moves
  EXPECT_EQ(target.value[0], 0.0f);
  EXPECT_FALSE(std::isnan(target.value[0]));
  EXPECT_FALSE(tween.UpdateTween(0.25f));
  EXPECT_EQ(target.value[0], 10.0f);
}

TEST(TweenCoreTest, PlayingAgainRestartsTheChain) {
  Target target(TweenValues(0.0f));
  CTween<TweenMoveData> tween(&target, "t");
  tween.Play(TweenLerpData(0.0f, 10.0f, 1.0f, 0.0f), LoopData(0));
  for (int i = 0; i < 3; ++i) tween.UpdateTween(0.25f);
  // Played in the middle of a run, at value 5. The 0.5 s already interpolated must not carry over:
  // the first update writes the new start 100 and the second gives 150.
  tween.Play(TweenLerpData(100.0f, 200.0f, 1.0f, 0.0f), LoopData(0));
  ExpectSteps(tween, target, 0.5f, {{true, 100}, {true, 150}, {true, 200}, {false, 200}}, "replayed");
}

// Values passes straight through to the target, with one read or one write per call, and works on
// a tween that has not been played.
TEST(TweenCoreTest, ValuesReadAndWriteTheTarget) {
  Target target(TweenValues{3.0f, 4.0f});
  CTween<TweenMoveData> tween(&target, "t");
  EXPECT_EQ(tween.Values(), (TweenValues{3.0f, 4.0f}));
  EXPECT_EQ(target.reads, 1);
  tween.Values(TweenValues{7.0f, 8.0f});
  EXPECT_EQ(target.value, (TweenValues{7.0f, 8.0f}));
  EXPECT_EQ(target.writes, 1);
}

TEST(TweenCoreTest, NodeInterpolatesEveryComponent) {
  Target target(TweenValues{0.0f, 0.0f});
  CTween<TweenMoveData> tween(&target,
                              TweenLerpData(engine::Vec2(0, 100), engine::Vec2(10, -100), 1.0f, 0.0f));
  // The first update leaves the zero delay without using its 0.5 s for the interpolation. The
  // second reaches the half: x = 5, and y = 100 + 0.5 * (-200) = 0.
  tween.UpdateTween(0.5f);
  tween.UpdateTween(0.5f);
  EXPECT_EQ(target.value, (TweenValues{5.0f, 0.0f}));
}

TEST(TweenCoreTest, DrawnDurationsAndDelaysStayInTheirRanges) {
  ScopedRandomSeed seed(42);
  for (int run = 0; run < 20; ++run) {
    Target target(TweenValues(0.0f));
    CTween<TweenMoveData> tween(&target, "t");
    // Duration and delay together lie between 0.5 + 0.2 = 0.7 s and 1.5 + 0.4 = 1.9 s, which at
    // 0.01 s per update gives the bounds of 70 and 190. The slack of 2 covers the extra updates at
    // the transitions and the rounding of the summed steps.
    const TimeData time(RangeData(0.5f, 1.5f), RangeData(0.2f, 0.4f));
    tween.Play(TweenLerpData(TweenValues(0.0f), TweenValues(10.0f), TweenData(time)), LoopData(0));
    int updates = 0;
    while (tween.UpdateTween(0.01f)) ++updates;
    // Waiting: delay / 0.01 (+1 leaving it); interpolating: duration / 0.01 (+1 past the end).
    EXPECT_GE(updates, 70 - 2) << run;
    EXPECT_LE(updates, 190 + 2) << run;
  }
}

// Goes through a node's states in order: waiting, interpolating, over, swapped, replayed. Exactly
// one of the two timers is set in the states checked here, and which one it is tells waiting from
// interpolating.
TEST(TweenLerpDataTest, ReplayDoneAndSwap) {
  TweenLerpData node(TweenValues{1.0f, 2.0f}, TweenValues{3.0f, 4.0f}, 1.0f, 0.0f);
  EXPECT_EQ(node.Values(), (TweenValues{1.0f, 2.0f}));
  EXPECT_TRUE(node.m_delayTimer.has_value());
  EXPECT_FALSE(node.m_lerpTimer.has_value());
  node.Lerping(0.1f);
  EXPECT_TRUE(node.m_lerpTimer.has_value());
  EXPECT_FALSE(node.m_delayTimer.has_value());
  node.Done();
  EXPECT_EQ(node.Values(), (TweenValues{3.0f, 4.0f}));
  EXPECT_FALSE(node.Lerping(0.1f)) << "a node that is over stays over";
  // Swap exchanges the two ends; Replay is then what puts the current values on the new start.
  // Half way from {3, 4} to {1, 2} is {2, 3}.
  node.Swap();
  EXPECT_EQ(node.m_start, (TweenValues{3.0f, 4.0f}));
  EXPECT_EQ(node.m_end, (TweenValues{1.0f, 2.0f}));
  node.Replay();
  EXPECT_EQ(node.Values(), (TweenValues{3.0f, 4.0f}));
  node.Lerp(0.5f);
  EXPECT_EQ(node.Values(), (TweenValues{2.0f, 3.0f}));
}

TEST(TweenLerperTest, ShouldLoopClampsTheIndexWhenTheChainIsOver) {
  TweenMoveData carrier;
  const std::vector<TweenLerpData> nodes = {TweenLerpData(0.0f, 1.0f, 0.0f, 0.0f),
                                            TweenLerpData(1.0f, 2.0f, 0.0f, 0.0f)};
  // The lerper works on the carrier through this pointer, so the index set on the carrier below is
  // the position from which ShouldLoop goes on.
  TweenLerper lerper(&carrier, nodes, LoopData(0));
  carrier.CurIdx = 1;
  // ShouldLoop also advances the index. From the last node with no repeats left it must return
  // false and keep the index at 1, since 2 would lie outside the chain. After Replay the same call
  // moves from 0 to 1 and returns true.
  EXPECT_FALSE(lerper.ShouldLoop());
  EXPECT_EQ(carrier.CurIdx, 1);
  lerper.Replay();
  EXPECT_EQ(carrier.CurIdx, 0);
  EXPECT_TRUE(lerper.ShouldLoop());
  EXPECT_EQ(carrier.CurIdx, 1);
}

// --- completion callbacks through the base -------------------------------------------------------
TEST(TweenBaseTest, CallbackRunsOnTheFinishingUpdateAndEveryLaterOne) {
  engine::World world;
  engine::Node* node = world.CreateRoot("Box");
  CTweenMove move("tw_move", TargetType::UiRect, node,
                  {MoveData(engine::Vec2(10, 0), 0.5f, TweenType::To, Easing::Linear, 0.0f)});
  int calls = 0;
  move.SetCompleteCallback([&] { ++calls; }).Start();
  const std::vector<std::pair<bool, int>> expected = {{true, 0},  {true, 0},  {true, 0},
                                                      {false, 1}, {false, 2}, {false, 3}};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(move.UpdateTween(0.25f), expected[i].first) << "update " << i + 1;
    EXPECT_EQ(calls, expected[i].second) << "update " << i + 1;
  }
  EXPECT_EQ(node->rect().anchoredPosition, engine::Vec2(10, 0));
}

TEST(TweenBaseTest, CallbackMayReplaceItselfWhileRunning) {
  engine::World world;
  engine::Node* node = world.CreateRoot("Box");
  CTweenMove move(TargetType::UiRect, node,
                  MoveData(engine::Vec2(1, 0), 0.0f, TweenType::To, Easing::Linear, 0.0f));
  std::vector<std::string> log;
  // The callback replaces the stored function while that function is still executing. The closure
  // has to stay usable until it returns, and the new one must not run before the next update, so
  // the three finishing updates log "first", "second", "second".
  move.SetCompleteCallback([&] {
    log.push_back("first");
    move.SetCompleteCallback([&] { log.push_back("second"); });
  });
  move.Play();
  // With zero duration the first update leaves the delay and the second ends the tween, so this
  // loop already includes the first call of the callback.
  while (move.UpdateTween(0.1f)) {
  }
  move.UpdateTween(0.1f);
  move.UpdateTween(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "second"}));
  EXPECT_EQ(move.TweenId(), "Box") << "without an id the node's name is the id";
}

}  // namespace
}  // namespace vantrel
