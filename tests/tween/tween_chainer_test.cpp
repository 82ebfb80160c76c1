// Playing tweens in groups: selection by id, Simultaneous and StepByStep timing, stopping, and
// callbacks that change the chainer running them.

#include "tween/tween_chainer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/world.h"
#include "tween/i_tween.h"
#include "tween/tween_move.h"

namespace vantrel {
namespace {

using engine::Vec2;

// A tween that runs for a fixed number of updates after Play and writes down every call.
class ScriptedTween final : public ITween {
 public:
  // The journal is borrowed and may be null, in which case calls are counted but not written down.
  // Several tweens can share one journal, which then shows the order of calls across them.
  ScriptedTween(std::string id, int frames, std::vector<std::string>* journal)
      : m_id(std::move(id)), m_frames(frames), m_journal(journal) {}

  const std::string& TweenId() const override { return m_id; }
  bool IsPlaying() const override { return m_playing; }
  void Setup() override { ++setups; }
  // Playing again while running refills the countdown, so a restart runs for the full number of
  // updates.
  void Play() override {
    ++plays;
    m_left = m_frames;
    m_playing = true;
    if (m_journal) m_journal->push_back("play " + m_id);
  }
  void Stop() override {
    m_playing = false;
    if (m_journal) m_journal->push_back("stop " + m_id);
  }
  // Unlike Stop, this is ignored and not written down when the tween isn't playing, so
  // fastForwarded proves that a running tween was cut short.
  void FastForward() override {
    if (!m_playing) return;
    m_playing = false;
    fastForwarded = true;
    if (m_journal) m_journal->push_back("ff " + m_id);
  }
  // The call is counted before the playing check, so a tween that is updated after it ended still
  // shows up in the count. With 2 frames the first call returns true and the second returns false,
  // so the tween ends on update number m_frames, with no extra update for a delay.
  bool UpdateTween(float) override {
    ++updates;
    if (m_journal) m_journal->push_back("update " + m_id);
    if (!m_playing) return false;
    if (--m_left > 0) return true;
    m_playing = false;
    return false;
  }

  int setups = 0;
  int plays = 0;
  int updates = 0;
  bool fastForwarded = false;

 private:
  std::string m_id;
  int m_frames;
  int m_left = 0;
  bool m_playing = false;
  std::vector<std::string>* m_journal;
};

// The tweens are held here through unique_ptr, so the raw pointers given to a chainer stay valid
// while the vectors grow. Chainers are locals of the test bodies and go before the tweens do. The
// world is declared first and so is destroyed after the moves that point at its nodes.
class TweenChainerTest : public ::testing::Test {
 protected:
  // A move of `node` to (x, 0) over `duration` seconds, registered in `chainer`.
  CTweenMove& Move(CTweenChainer& chainer, const std::string& id, engine::Node* node, float x, float duration,
                   float delay = 0.0f) {
    m_moves.push_back(std::make_unique<CTweenMove>(
        id, TargetType::UiRect, node,
        std::vector<MoveData>{MoveData(Vec2(x, 0), duration, TweenType::To, Easing::Linear, delay)}));
    chainer.Add(m_moves.back().get());
    return *m_moves.back();
  }
  ScriptedTween& Scripted(CTweenChainer& chainer, const std::string& id, int frames) {
    m_scripted.push_back(std::make_unique<ScriptedTween>(id, frames, &m_journal));
    chainer.Add(m_scripted.back().get());
    return *m_scripted.back();
  }
  float X(engine::Node* node) const { return node->rect().anchoredPosition.x; }

  engine::World m_world;
  std::vector<std::unique_ptr<CTweenMove>> m_moves;
  std::vector<std::unique_ptr<ScriptedTween>> m_scripted;
  std::vector<std::string> m_journal;
};

TEST_F(TweenChainerTest, PlayingATweenThatAlreadyPlaysStartsNothing) {
  CTweenChainer chainer;
  engine::Node* node = m_world.CreateRoot("Box");
  Move(chainer, "tw_show", node, 10, 1.0f);
  int calls = 0;
  EXPECT_TRUE(chainer.PlayExistingTween("tw_show", [&] { ++calls; }));
  // Adding 100 instead of 1 tells the two callbacks apart: if the refused one ran, the total would
  // show it.
  EXPECT_FALSE(chainer.PlayExistingTween("tw_show", [&] { calls += 100; }));
  // Twenty updates of 0.25 are 5 s, far more than the 1 s move needs, so a late second callback
  // would be noticed.
  for (int i = 0; i < 20; ++i) chainer.Update(0.25f);
  EXPECT_EQ(calls, 1) << "the refused call's callback never runs";
}

// Each case offers three tweens, one of them with an empty id. That tween makes the empty-id case
// meaningful: asking for "" must start nothing even though a tween carries exactly that id.
TEST_F(TweenChainerTest, SelectionByIds) {
  struct Case {
    std::string name;
    std::vector<std::string> ids;
    bool started;
    std::vector<std::string> played;
  };
  const std::vector<Case> cases = {
      {"exact id", {"tw_show"}, true, {"tw_show"}},
      {"ids ignore case", {"TW_Show"}, true, {"tw_show"}},
      {"several ids", {"tw_hide", "tw_show"}, true, {"tw_show", "tw_hide"}},
      {"no ids", {}, false, {}},
      {"unknown id", {"tw_move"}, false, {}},
      {"empty id matches nothing", {""}, false, {}},
      {"a longer id does not match", {"tw_show2"}, false, {}},
  };
  for (const Case& c : cases) {
    CTweenChainer chainer;
    Scripted(chainer, "tw_show", 2);
    Scripted(chainer, "tw_hide", 2);
    Scripted(chainer, "", 2);
    // The journal belongs to the fixture and still holds the calls of the previous case.
    m_journal.clear();
    bool called = false;
    EXPECT_EQ(chainer.PlayExistingTween(std::span<const std::string>(c.ids), [&] { called = true; }),
              c.started)
        << c.name;
    std::vector<std::string> played;
    // Only lines that begin with "play " count as starts; cutting those 5 characters leaves the
    // id. The result is in start order, which for {"tw_hide", "tw_show"} is still tw_show first.
    for (const auto& line : m_journal)
      if (line.rfind("play ", 0) == 0) played.push_back(line.substr(5));
    EXPECT_EQ(played, c.played) << c.name << " (in the order the tweens were added)";
    EXPECT_EQ(chainer.IsPlaying(), c.started) << c.name;
    // Two updates end the 2-frame tweens and run the callback; the third is spare. Where nothing
    // was started, the callback must stay silent throughout.
    for (int i = 0; i < 3; ++i) chainer.Update(0.1f);
    EXPECT_EQ(called, c.started) << c.name;
  }
}

// Reaching the end value and ending are one update apart: the shorter move stands at 10 in frame
// 3, but its callback comes in frame 4, when the time goes past the duration. The longer move does
// the same in frames 5 and 6.
TEST_F(TweenChainerTest, SimultaneousChunksEachCallBackInTheFrameTheyEnd) {
  CTweenChainer chainer(TweenerType::Simultaneous);
  engine::Node* a = m_world.CreateRoot("A");
  engine::Node* b = m_world.CreateRoot("B");
  Move(chainer, "tw_a", a, 10, 0.5f);
  Move(chainer, "tw_b", b, 10, 1.0f);
  std::vector<std::string> calls;
  ASSERT_TRUE(chainer.PlayExistingTween("tw_a", [&] { calls.push_back("a"); }));
  ASSERT_TRUE(chainer.PlayExistingTween("tw_b", [&] { calls.push_back("b"); }));
  struct Frame {
    float a, b;
    std::vector<std::string> calls;
    bool running;
  };
  // dt 0.25: a 0.5 s move ends on update 4 (leave delay, 0.5, 1.0, past the end), a 1 s move on 6.
  const std::vector<Frame> frames = {
      {0, 0, {}, true},        {5, 2.5f, {}, true},   {10, 5, {}, true},
      {10, 7.5f, {"a"}, true}, {10, 10, {"a"}, true}, {10, 10, {"a", "b"}, false},
  };
  for (size_t i = 0; i < frames.size(); ++i) {
    EXPECT_EQ(chainer.Update(0.25f), frames[i].running) << "frame " << i + 1;
    EXPECT_EQ(X(a), frames[i].a) << "frame " << i + 1;
    EXPECT_EQ(X(b), frames[i].b) << "frame " << i + 1;
    EXPECT_EQ(calls, frames[i].calls) << "frame " << i + 1;
  }
}

// Playing a chunk and advancing it are separate here. Both tweens are started at once and read
// their start values then, but the second gets no update until the first chunk has ended.
TEST_F(TweenChainerTest, StepByStepChunksWaitForTheOnesBefore) {
  CTweenChainer chainer(TweenerType::StepByStep);
  engine::Node* a = m_world.CreateRoot("A");
  engine::Node* b = m_world.CreateRoot("B");
  b->rect().anchoredPosition = {100, 0};
  Move(chainer, "tw_a", a, 10, 1.0f);
  Move(chainer, "tw_b", b, 0, 1.0f);
  std::vector<std::string> calls;
  ASSERT_TRUE(chainer.PlayExistingTween("tw_a", [&] { calls.push_back("a"); }));
  ASSERT_TRUE(chainer.PlayExistingTween("tw_b", [&] { calls.push_back("b"); }));
  // Moving the node while its tween waits shows both halves of that: it stays at 50 for five
  // frames, since nothing writes to it, then jumps to 100 in the sixth, because the start value
  // was taken earlier.
  b->rect().anchoredPosition = {50, 0};  // B read its start (100) when it was played
  struct Frame {
    float a, b;
    size_t calls;
  };
  const std::vector<Frame> frames = {
      {0, 50, 0},
      {2.5f, 50, 0},
      {5, 50, 0},
      {7.5f, 50, 0},
      {10, 50, 0},
      // A ends; B gets its first update in the same frame (it leaves its delay: its start value).
      {10, 100, 1},
      {10, 75, 1},
      {10, 50, 1},
      {10, 25, 1},
      {10, 0, 1},
      {10, 0, 2},
  };
  for (size_t i = 0; i < frames.size(); ++i) {
    chainer.Update(0.25f);
    EXPECT_EQ(X(a), frames[i].a) << "frame " << i + 1;
    EXPECT_EQ(X(b), frames[i].b) << "frame " << i + 1;
    EXPECT_EQ(calls.size(), frames[i].calls) << "frame " << i + 1;
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(chainer.IsPlaying());
}

TEST_F(TweenChainerTest, DelaysKeepTheChunkRunning) {
  CTweenChainer chainer;
  engine::Node* node = m_world.CreateRoot("Box");
  Move(chainer, "tw_late", node, 10, 0.5f, 1.0f);
  int calledOnFrame = 0;
  // The counter lives outside the loop because the callback captures it by reference and reads the
  // frame that is current when it runs. If the callback did not run, calledOnFrame would stay 0.
  int frame = 0;
  chainer.PlayExistingTween("tw_late", [&] { calledOnFrame = frame; });
  for (frame = 1; frame <= 12; ++frame) chainer.Update(0.25f);
  // Delay: elapsed 0.25 .. 1.0 wait, 1.25 leaves it (frame 5); 0.25, 0.5 interpolate; frame 8 ends.
  EXPECT_EQ(calledOnFrame, 8);
}

// Stopping a single tween takes it out of its chunk but leaves the chunk itself to finish
// normally, callback included. Stopping the whole chainer is different: it drops the chunks and
// their callbacks.
TEST_F(TweenChainerTest, StoppingTheOnlyTweenOfAChunkCompletesItOnTheNextUpdate) {
  CTweenChainer chainer;
  engine::Node* node = m_world.CreateRoot("Box");
  Move(chainer, "tw_move", node, 10, 1.0f);
  int calls = 0;
  chainer.PlayExistingTween("tw_move", [&] { ++calls; });
  chainer.Update(0.25f);
  chainer.Update(0.25f);
  chainer.StopTween("TW_MOVE");
  EXPECT_FALSE(chainer.IsTweenPlaying("tw_move"));
  EXPECT_TRUE(chainer.IsPlaying()) << "the emptied chunk stays until the next update";
  EXPECT_EQ(calls, 0);
  // The emptied chunk has nothing left to wait for, so this update completes it, runs the callback
  // and reports that nothing is running.
  EXPECT_FALSE(chainer.Update(0.25f));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(X(node), 2.5f) << "the stopped tween keeps its value";
}

// Both ways of ending everything drop the callbacks; they differ in where the nodes are left.
// Fast-forward puts them at their end values, stop leaves them where they were.
TEST_F(TweenChainerTest, StopAndFastForwardDropChunksWithoutCallbacks) {
  for (const bool fastForward : {false, true}) {
    CTweenChainer chainer;
    engine::Node* a = m_world.CreateRoot("A");
    engine::Node* b = m_world.CreateRoot("B");
    Move(chainer, "tw_a", a, 10, 1.0f);
    Move(chainer, "tw_b", b, 20, 2.0f);
    int calls = 0;
    chainer.PlayExistingTween("tw_a", [&] { ++calls; });
    chainer.PlayExistingTween("tw_b", [&] { ++calls; });
    chainer.Update(0.25f);
    chainer.Update(0.25f);
    if (fastForward) {
      chainer.FastForward();
      EXPECT_EQ(X(a), 10.0f);
      EXPECT_EQ(X(b), 20.0f);
    } else {
      chainer.Stop();
      // After one update for the delay and one of 0.25 s, both moves stand at the same value: 10 *
      // 0.25 / 1 and 20 * 0.25 / 2 are both 2.5.
      EXPECT_EQ(X(a), 2.5f);
      EXPECT_EQ(X(b), 2.5f);
    }
    EXPECT_FALSE(chainer.IsPlaying());
    EXPECT_FALSE(chainer.IsTweensPlaying({"tw_a", "tw_b"}));
    // Another 2.5 s is longer than either move had left, so a chunk that had survived would have
    // called back by now.
    for (int i = 0; i < 10; ++i) chainer.Update(0.25f);
    EXPECT_EQ(calls, 0) << (fastForward ? "fast-forward" : "stop");
  }
}

// Clear drops the chunks without telling the tweens. The chainer then has nothing running, yet the
// tween's own playing flag is still set, and that flag is what IsTweenPlaying and the refusal to
// play again go by.
TEST_F(TweenChainerTest, ClearedTweensStillCountAsPlayingAndAreSkipped) {
  CTweenChainer chainer;
  engine::Node* node = m_world.CreateRoot("Box");
  CTweenMove& move = Move(chainer, "tw_move", node, 10, 1.0f);
  int calls = 0;
  chainer.PlayExistingTween("tw_move", [&] { ++calls; });
  chainer.Update(0.25f);
  chainer.Update(0.25f);
  chainer.Clear();
  EXPECT_FALSE(chainer.IsPlaying());
  EXPECT_TRUE(chainer.IsTweenPlaying("tw_move"));
  EXPECT_FALSE(chainer.PlayExistingTween("tw_move"));
  for (int i = 0; i < 10; ++i) chainer.Update(0.25f);
  EXPECT_EQ(X(node), 2.5f) << "no longer advanced";
  EXPECT_EQ(calls, 0);
  // Stopping the tween directly resets its flag. That the next play succeeds also shows that Clear
  // kept the tween registered.
  move.Stop();
  EXPECT_TRUE(chainer.PlayExistingTween("tw_move"));
}

TEST_F(TweenChainerTest, ACallbackThatPlaysGetsItsChunkUpdatedInTheSameFrame) {
  // In both modes the chunk started by the callback joins the walk in progress: the first tween
  // ends in frame 2, the next one gets its first update in that frame and ends in frame 3.
  for (const TweenerType type : {TweenerType::Simultaneous, TweenerType::StepByStep}) {
    CTweenChainer chainer(type);
    ScriptedTween& first = Scripted(chainer, "tw_first", 2);
    ScriptedTween& next = Scripted(chainer, "tw_next", 2);
    int frameOfFirstUpdate = 0;
    int frame = 0;
    chainer.PlayExistingTween("tw_first", [&] {
      chainer.PlayExistingTween("tw_next", [&] {});
      // Playing inside the callback starts the tween but doesn't advance it; its first update
      // comes after the callback has returned.
      EXPECT_EQ(next.updates, 0);
    });
    for (frame = 1; frame <= 4; ++frame) {
      chainer.Update(0.1f);
      if (next.updates > 0 && frameOfFirstUpdate == 0) frameOfFirstUpdate = frame;
    }
    EXPECT_EQ(first.updates, 2);
    EXPECT_EQ(frameOfFirstUpdate, 2) << "the frame in which the first chunk ended";
    EXPECT_EQ(next.updates, 2);
    EXPECT_FALSE(chainer.IsPlaying());
  }
}

// The chunks are played as 2, 1, 3 although the tweens were added as 1, 2, 3, so the expected
// order can come only from the order of the play calls.
TEST_F(TweenChainerTest, CallbacksOfChunksEndingTogetherRunInStartOrder) {
  CTweenChainer chainer;
  Scripted(chainer, "tw_1", 3);
  Scripted(chainer, "tw_2", 3);
  Scripted(chainer, "tw_3", 3);
  std::vector<int> order;
  chainer.PlayExistingTween("tw_2", [&] { order.push_back(2); });
  chainer.PlayExistingTween("tw_1", [&] { order.push_back(1); });
  chainer.PlayExistingTween("tw_3", [&] { order.push_back(3); });
  while (chainer.Update(0.1f)) {
  }
  EXPECT_EQ(order, (std::vector<int>{2, 1, 3}));
}

// The callback of the first chunk changes the list of chunks while the chainer is walking it. The
// walk must stop right there: the second chunk ends in the same frame, but its callback must not
// run once its chunk has been dropped.
TEST_F(TweenChainerTest, ACallbackMayStopFastForwardOrClearTheChainerRunningIt) {
  enum class Action { Stop, FastForward, Clear, ClearThenPlay };
  struct Case {
    std::string name;
    Action action;
    bool longFastForwarded;
  };
  const std::vector<Case> cases = {
      {"stop", Action::Stop, false},
      {"fast-forward", Action::FastForward, true},
      {"clear", Action::Clear, false},
      {"clear, then play", Action::ClearThenPlay, false},
  };
  for (const Case& c : cases) {
    CTweenChainer chainer;
    Scripted(chainer, "tw_a", 2);
    Scripted(chainer, "tw_b", 2);
    ScriptedTween& longer = Scripted(chainer, "tw_long", 10);
    ScriptedTween& later = Scripted(chainer, "tw_later", 2);
    std::vector<std::string> calls;
    chainer.PlayExistingTween("tw_a", [&] {
      calls.push_back("a");
      switch (c.action) {
        case Action::Stop:
          chainer.Stop();
          break;
        case Action::FastForward:
          chainer.FastForward();
          break;
        case Action::Clear:
          chainer.Clear();
          break;
        case Action::ClearThenPlay:
          chainer.Clear();
          chainer.PlayExistingTween("tw_later", [&] { calls.push_back("later"); });
          break;
      }
    });
    chainer.PlayExistingTween("tw_b", [&] { calls.push_back("b"); });  // ends in the same frame as a
    chainer.PlayExistingTween("tw_long", [&] { calls.push_back("long"); });
    chainer.Update(0.1f);
    // The result reflects what the callback left behind: true only where it played something after
    // clearing, since the other actions leave no chunk.
    const bool running = chainer.Update(0.1f);  // a and b end here
    EXPECT_EQ(calls, (std::vector<std::string>{"a"})) << c.name << ": the walk ends with the callback";
    EXPECT_EQ(running, c.action == Action::ClearThenPlay) << c.name;
    // Clear doesn't touch the tweens, so the long one still reports that it is playing in both
    // clear cases; Stop and FastForward end it.
    EXPECT_EQ(longer.IsPlaying(), c.action == Action::Clear || c.action == Action::ClearThenPlay) << c.name;
    EXPECT_EQ(longer.fastForwarded, c.longFastForwarded) << c.name;
    const int laterUpdates = later.updates;
    EXPECT_EQ(laterUpdates, 0) << c.name << ": a chunk played after the list was emptied waits a frame";
    // Five more updates are enough for the 2-frame tween played by the callback to end and report
    // "later". The dropped chunks must stay silent.
    for (int i = 0; i < 5; ++i) chainer.Update(0.1f);
    const std::vector<std::string> expected = c.action == Action::ClearThenPlay
                                                  ? std::vector<std::string>{"a", "later"}
                                                  : std::vector<std::string>{"a"};
    EXPECT_EQ(calls, expected) << c.name;
    EXPECT_FALSE(chainer.IsPlaying()) << c.name;
  }
}

// Here the chainer is stopped from inside a tween's own callback, while the chunk holding that
// tween is being updated, and not from a chunk callback. Both moves carry the same id, so one play
// call puts them in one chunk.
TEST_F(TweenChainerTest, ATweenCallbackMayStopTheChainerWhileItsChunkIsUpdated) {
  CTweenChainer chainer;
  engine::Node* a = m_world.CreateRoot("A");
  engine::Node* b = m_world.CreateRoot("B");
  CTweenMove& first = Move(chainer, "tw_group", a, 10, 0.25f);
  Move(chainer, "tw_group", b, 10, 1.0f);
  first.SetCompleteCallback([&] { chainer.Stop(); });
  int chunkCalls = 0;
  chainer.PlayExistingTween("tw_group", [&] { ++chunkCalls; });
  // Left alone, the second move would reach 10 on update 5 and the chunk would call back on update
  // 6, so ten updates are enough to expose a stop that didn't hold.
  for (int i = 0; i < 10; ++i) chainer.Update(0.25f);
  EXPECT_FALSE(chainer.IsPlaying());
  EXPECT_EQ(chunkCalls, 0);
  EXPECT_EQ(X(a), 10.0f);
  EXPECT_LT(X(b), 10.0f) << "stopped where it was";
}

// A tween's completion callback that stops a tween of the chunk being walked (itself, one already
// updated this frame, or one still to come) must not make the walk skip any tween that is left:
// each of those advances and calls back exactly as in a run where nothing is stopped.
TEST_F(TweenChainerTest, StoppingATweenOfTheChunkBeingWalkedSkipsNoOtherTween) {
  const char* ids[] = {"tw_a", "tw_b", "tw_c"};
  struct Run {
    // This makes three empty series, one per tween, and a value is appended to each after every
    // frame.
    std::vector<std::vector<float>> x{3};  // each tween's value after every frame
    int calledBackIn[3] = {0, 0, 0};       // the first frame of each completion callback
    int chunkCalledBackIn = 0;
  };
  // Tween a is shorter than b and c; its callback (or b's) stops `stopped` when `stopper` is set.
  auto play = [&](const char* stopper, const char* stopped) {
    Run run;
    CTweenChainer chainer;
    // With steps of 0.125 the first move leaves its delay in frame 1, covers 0.25 s by frame 3 and
    // ends in frame 4; the other two end in frame 6. The stop thus happens while at least one of
    // the others still has to finish.
    const float durations[] = {0.25f, 0.5f, 0.5f};
    engine::Node* nodes[3];
    int frame = 0;
    for (int i = 0; i < 3; ++i) {
      nodes[i] = m_world.CreateRoot(ids[i]);
      // The index is captured by value because the loop variable changes before the callbacks run;
      // the rest is shared by reference so that they see the current frame.
      Move(chainer, ids[i], nodes[i], 10, durations[i]).SetCompleteCallback([&, i] {
        if (run.calledBackIn[i] == 0) run.calledBackIn[i] = frame;
        // The null check has to come first, since building a std::string from a null pointer is
        // undefined.
        if (stopper && ids[i] == std::string(stopper)) chainer.StopTween(stopped);
      });
    }
    chainer.PlayExistingTween({"tw_a", "tw_b", "tw_c"}, [&] { run.chunkCalledBackIn = frame; });
    for (frame = 1; frame <= 8; ++frame) {
      chainer.Update(0.125f);
      for (int i = 0; i < 3; ++i) run.x[i].push_back(X(nodes[i]));
    }
    return run;
  };
  const Run undisturbed = play(nullptr, nullptr);
  ASSERT_GT(undisturbed.calledBackIn[0], 0);
  // Guards the comparison: if the first move didn't end before the second, its callback would no
  // longer act while the others are running.
  ASSERT_GT(undisturbed.calledBackIn[1], undisturbed.calledBackIn[0]);

  struct Case {
    const char* name;
    const char* stopper;
    const char* stopped;
  };
  for (const Case& c :
       {Case{"a stops itself", "tw_a", "tw_a"}, Case{"b stops a, updated before it", "tw_b", "tw_a"},
        Case{"a stops c, still to come", "tw_a", "tw_c"}}) {
    SCOPED_TRACE(c.name);
    const Run run = play(c.stopper, c.stopped);
    for (int i = 0; i < 3; ++i) {
      // The stopped tween may differ from the undisturbed run, so it is left out; the remaining
      // ones must match in every value and in the callback frame.
      if (ids[i] == std::string(c.stopped)) continue;
      EXPECT_EQ(run.x[i], undisturbed.x[i]) << ids[i] << " advanced every frame";
      EXPECT_EQ(run.calledBackIn[i], undisturbed.calledBackIn[i]) << ids[i];
    }
    // At least one 0.5 s move survives in each case, so the chunk still has to call back in the
    // same frame.
    EXPECT_EQ(run.chunkCalledBackIn, undisturbed.chunkCalledBackIn);
  }
}

TEST_F(TweenChainerTest, StepByStepCallbackChunksQueueBehindTheRest) {
  CTweenChainer chainer(TweenerType::StepByStep);
  ScriptedTween& a = Scripted(chainer, "tw_a", 2);
  ScriptedTween& b = Scripted(chainer, "tw_b", 3);
  ScriptedTween& c = Scripted(chainer, "tw_c", 2);
  // The callback plays c after b was already queued, so c goes behind b although a, which started
  // it, came first.
  chainer.PlayExistingTween("tw_a", [&] { chainer.PlayExistingTween("tw_c"); });
  chainer.PlayExistingTween("tw_b");
  chainer.Update(0.1f);
  chainer.Update(0.1f);  // a ends, b gets its first update, c waits behind b
  EXPECT_EQ(a.updates, 2);
  EXPECT_EQ(b.updates, 1);
  EXPECT_EQ(c.updates, 0);
  EXPECT_EQ(c.plays, 1) << "started (and read its start values) when played";
  // Updates 3 and 4 are the second and third for b. It ends on the latter, and c gets its first
  // update in the same frame.
  chainer.Update(0.1f);
  chainer.Update(0.1f);  // b ends, c starts advancing
  EXPECT_EQ(b.updates, 3);
  EXPECT_EQ(c.updates, 1);
}

// The three ways to play differ in their rules: by id, a tween that is already playing is refused;
// playing everything restarts it; and PlayOnly accepts tweens that were not registered with the
// chainer.
TEST_F(TweenChainerTest, PlayExistingAllRestartsAndPlayOnlyTakesAnyTween) {
  CTweenChainer chainer;
  ScriptedTween& a = Scripted(chainer, "tw_a", 3);
  ScriptedTween& b = Scripted(chainer, "tw_b", 3);
  chainer.PlayExistingTween("tw_a");
  int allCalls = 0;
  chainer.PlayExistingAll([&] { ++allCalls; });
  EXPECT_EQ(a.plays, 2) << "playing tweens restart";
  EXPECT_EQ(b.plays, 1);
  // This tween is built without a journal and is not added to the chainer, so the lookup at the
  // end must not find it.
  ScriptedTween outsider("tw_out", 1, nullptr);
  int onlyCalls = 0;
  ITween* only[] = {&outsider, &outsider};
  chainer.PlayOnly(only, [&] { ++onlyCalls; });
  EXPECT_EQ(outsider.plays, 1) << "a tween given twice is in the chunk once";
  while (chainer.Update(0.1f)) {
  }
  EXPECT_EQ(allCalls, 1);
  EXPECT_EQ(onlyCalls, 1);
  EXPECT_EQ(chainer.GetExistingTween("tw_out"), nullptr) << "PlayOnly does not register";
}

TEST_F(TweenChainerTest, RegisteringAndLookingUp) {
  CTweenChainer chainer;
  ScriptedTween& first = Scripted(chainer, "tw_same", 1);
  ScriptedTween& second = Scripted(chainer, "TW_SAME", 1);
  // The helper has already added this tween once. Adding it again runs Setup a second time, but
  // the list still holds two entries and not three.
  chainer.Add(&first);
  EXPECT_EQ(first.setups, 2) << "Setup runs on every Add";
  EXPECT_EQ(chainer.Tweens().size(), 2u) << "held once";
  // With two matches the single lookup returns the one registered first.
  EXPECT_EQ(chainer.GetExistingTween("tw_same"), &first);
  EXPECT_EQ(chainer.GetExistingTweens("Tw_Same"), (std::vector<ITween*>{&first, &second}));
  EXPECT_TRUE(chainer.GetExistingTweens("tw_other").empty());
  EXPECT_EQ(chainer.GetExistingTween(""), nullptr);
  EXPECT_FALSE(chainer.IsTweenPlaying("tw_same"));
  chainer.PlayExistingTween("tw_same");
  EXPECT_TRUE(chainer.IsTweenPlaying("tw_same"));
  // One match among the ids is enough; the unknown one is ignored.
  EXPECT_TRUE(chainer.IsTweensPlaying({"nothing", "tw_same"}));
  EXPECT_EQ(second.plays, 1) << "two tweens with the same id play together";
  chainer.StopTween("nothing");  // unknown ids are not errors
  EXPECT_TRUE(chainer.IsTweenPlaying("tw_same"));
}

TEST_F(TweenChainerTest, ChunksAreReusedAcrossPlays) {
  CTweenChainer chainer;
  Scripted(chainer, "tw_a", 1);
  chainer.PlayExistingTween("tw_a");
  // The pointer is kept just to compare addresses. The 1-frame tween ends on the next update,
  // which frees its chunk, and the second play must take that same chunk again.
  const TweenChunk* firstChunk = chainer.Player().Chunks().front();
  chainer.Update(0.1f);
  chainer.PlayExistingTween("tw_a");
  EXPECT_EQ(chainer.Player().Chunks().front(), firstChunk);
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

// A chunk mixing tweens the chainer advances inline (moves) with one it must call (scripted), in
// every order: each tween is updated exactly once per frame, the moves land where the same moves
// updated on their own land, and the chunk calls back on the frame its last tween ends, once.
TEST_F(TweenChainerTest, InlineAndCalledTweensOfAChunkEachRunOncePerFrame) {
  struct Case {
    const char* name;
    std::vector<char> order;  // 'a' long move, 'b' short move, 's' scripted
  };
  const Case cases[] = {{"inline first", {'a', 's', 'b'}},
                        {"called first", {'s', 'a', 'b'}},
                        {"called last", {'a', 'b', 's'}},
                        {"inline only", {'b', 'a'}}};
  // At steps of 1/30 s the scripted tween ends in frame 20, while the 1 s move needs more than 30.
  // In the cases that contain both, the move is therefore the last to end.
  constexpr int kScriptedFrames = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CTweenChainer chainer;
    std::vector<ITween*> chunk;
    // Each twin has the same distance, duration, delay and easing as its partner but its own node,
    // and no chainer updates it. Its position is the reference for that of the partner.
    std::vector<std::pair<engine::Node*, std::unique_ptr<CTweenMove>>> twins;  // updated on their own
    std::vector<engine::Node*> nodes;
    ScriptedTween* scripted = nullptr;
    for (char k : c.order) {
      if (k == 's') {
        scripted = &Scripted(chainer, "s", kScriptedFrames);
        chunk.push_back(scripted);
        continue;
      }
      const float duration = k == 'a' ? 1.0f : 0.5f;
      const float delay = k == 'a' ? 0.0f : 0.1f;
      engine::Node* node = m_world.CreateRoot(std::string(1, k));
      chunk.push_back(&Move(chainer, std::string(1, k), node, 100, duration, delay));
      nodes.push_back(node);
      engine::Node* twin = m_world.CreateRoot(std::string(1, k) + "twin");
      twins.emplace_back(twin, std::make_unique<CTweenMove>(
                                   "twin", TargetType::UiRect, twin,
                                   std::vector<MoveData>{MoveData(Vec2(100, 0), duration, TweenType::To,
                                                                  Easing::OutBack, delay)}));
    }
    // The chainer's moves curve like their twins.
    for (auto& move : m_moves) move->m_data[0].m_tween.m_easeType = Easing::OutBack;
    int callbacks = 0;
    chainer.PlayOnly(chunk, [&] { ++callbacks; });
    for (auto& twin : twins) twin.second->Play();
    bool twinsRunning = true;
    int frames = 0;
    while (twinsRunning || (scripted && frames < kScriptedFrames)) {
      ASSERT_LT(frames, 1000);
      twinsRunning = false;
      // The |= form calls UpdateTween on each twin in every frame; a short-circuiting || would
      // skip the remaining twins after the first one still running.
      for (auto& twin : twins) twinsRunning |= twin.second->UpdateTween(1.0f / 30.0f);
      const bool chainerRunning = chainer.Update(1.0f / 30.0f);
      ++frames;
      // The chunk is done when the moves have ended and the scripted tween, if there is one, has
      // had its 20 frames. In that same frame Update must turn false and the callback must run.
      const bool lastFrame = !twinsRunning && (!scripted || frames >= kScriptedFrames);
      EXPECT_EQ(chainerRunning, !lastFrame) << frames;
      EXPECT_EQ(callbacks, lastFrame ? 1 : 0) << frames;
      for (size_t i = 0; i < nodes.size(); ++i)
        ASSERT_EQ(X(nodes[i]), X(twins[i].first)) << nodes[i]->name() << " frame " << frames;
      if (scripted) {
        // Compared in the frames after 20 too, when the scripted tween has ended but the long move
        // has not. The test thus expects a chunk to go on calling its ended tweens until the whole
        // chunk is done.
        EXPECT_EQ(scripted->updates, frames);
      }
    }
    // One more update after the end must neither report anything running nor repeat the callback.
    EXPECT_FALSE(chainer.Update(1.0f / 30.0f));
    EXPECT_EQ(callbacks, 1);
    // Emptying the lists keeps the easing loop of the next case to the moves of that case.
    m_moves.clear();
    m_scripted.clear();
  }
}

}  // namespace
}  // namespace vantrel
