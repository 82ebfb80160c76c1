// Replay scripts: timed input converted to frames and to the engine's bottom-left origin, and
// malformed scripts refused with a message naming the problem.

#include "platform/sdl/replay_script.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "platform/headless/headless_backend.h"

namespace {

using platform::sdl::ReplayScript;
// One frame lasts a sixtieth of a second, so a script time becomes frame t * 60: 0.5 s is frame 30
// and 3.25 s is frame 195. The expected frame numbers in these tests all rest on this value.
constexpr float kDt = 1.0f / 60.0f;

// Samples by the frame they arrived in. A frame without samples gets no entry, so count() tells a
// silent frame from a busy one, and at() throws and fails the test when an expected frame stayed
// silent.
struct Polled {
  std::map<long, std::vector<engine::PointerSample>> pointers;
  std::map<long, std::vector<engine::KeySample>> keys;
};

// Plays the game loop's part: one Poll per frame, counted from 0 to frames - 1. Each turn starts
// from a new InputFrame, so a sample seen in one frame can't show up again in the next.
Polled PollAll(platform::headless::ScriptedInput& input, long frames) {
  Polled p;
  for (long f = 0; f < frames; ++f) {
    engine::InputFrame frame;
    input.Poll(frame);
    if (!frame.pointers.empty()) p.pointers[f] = frame.pointers;
    if (!frame.keys.empty()) p.keys[f] = frame.keys;
  }
  return p;
}

TEST(ReplayScript, EventsBecomeFramesWithYUp) {
  const char* text = R"({ "size": [400, 600], "events": [
      { "t": 0.5, "tap": [100, 100] },
      { "t": 1, "drag": [[0, 0], [100, 0]], "duration": 0.5 },
      { "t": 2, "hold": [50, 50], "duration": 1, "pointer": 2 },
      { "t": 3, "back": true },
      { "t": 3.25, "key": "s" },
      { "t": 3.5, "screenshot": "end.png" } ] })";
  ReplayScript script;
  std::string error;
  ASSERT_TRUE(script.Parse(text, error)) << error;
  EXPECT_EQ(script.size(), (engine::Vec2{400.0f, 600.0f}));
  // The screenshot at 3.5 s is the latest event: 3.5 * 60 = 210, after the hold's release at 180
  // and the S key at 195.
  EXPECT_EQ(script.LastFrame(kDt), 210);
  const auto shots = script.Screenshots(kDt);
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0].frame, 210);
  EXPECT_EQ(shots[0].path, "end.png");

  platform::headless::ScriptedInput input;
  script.Schedule(input, kDt);
  // 220 frames run past the last scheduled one, 210, so the polling doesn't stop before the script
  // has ended.
  const Polled p = PollAll(input, 220);

  // Tap: down at frame 30, up at 31, 100 px from the top of a 600 px picture is y 500.
  ASSERT_TRUE(p.pointers.count(30));
  EXPECT_EQ(p.pointers.at(30)[0].phase, engine::PointerPhase::Down);
  EXPECT_EQ(p.pointers.at(30)[0].screenPos, (engine::Vec2{100.0f, 500.0f}));
  EXPECT_EQ(p.pointers.at(31)[0].phase, engine::PointerPhase::Up);
  // Drag: down at 60 at the first point, 30 moves, the last on the end point, up at 91.
  EXPECT_EQ(p.pointers.at(60)[0].screenPos, (engine::Vec2{0.0f, 600.0f}));
  EXPECT_EQ(p.pointers.at(90)[0].phase, engine::PointerPhase::Move);
  // The drag lasts 0.5 s, 30 frames, so it reaches its end point at 60 + 30 = 90 and the release
  // takes a frame of its own. A y of 0 in the script is the top edge, hence 600 - 0 = 600 here.
  EXPECT_EQ(p.pointers.at(90)[0].screenPos, (engine::Vec2{100.0f, 600.0f}));
  EXPECT_EQ(p.pointers.at(91)[0].phase, engine::PointerPhase::Up);
  // Hold with finger 2: down at 120, up at 180, not moving between.
  EXPECT_EQ(p.pointers.at(120)[0].pointerId, 2);
  EXPECT_EQ(p.pointers.at(120)[0].screenPos, (engine::Vec2{50.0f, 550.0f}));
  // Halfway through the hold there must be no sample at all, not even a move on the same spot, so
  // the frame has no entry in the map.
  EXPECT_FALSE(p.pointers.count(150));
  // Frame 180 carries two events: this release, from 2 s plus a duration of 1 s, and the back key
  // at 3 s. They don't collide because pointers and keys are kept apart.
  EXPECT_EQ(p.pointers.at(180)[0].phase, engine::PointerPhase::Up);
  // Keys: back down at 180, up at 181; S at 195.
  EXPECT_EQ(p.keys.at(180)[0].key, engine::Key::Back);
  EXPECT_TRUE(p.keys.at(180)[0].down);
  EXPECT_FALSE(p.keys.at(181)[0].down);
  EXPECT_EQ(p.keys.at(195)[0].key, engine::Key::S);
}

TEST(ReplayScript, EventsWrittenOutOfOrderAreSortedByTime) {
  ReplayScript script;
  std::string error;
  ASSERT_TRUE(script.Parse(
      R"({ "events": [ { "t": 2, "screenshot": "b.png" }, { "t": 1, "screenshot": "a.png" } ] })", error));
  EXPECT_EQ(script.size(), (engine::Vec2{450.0f, 800.0f}));  // the window's default size
  const auto shots = script.Screenshots(kDt);
  ASSERT_EQ(shots.size(), 2u);
  // The event at 1 s stands second in the script but comes out first; the one at 2 s follows at
  // frame 2 * 60 = 120.
  EXPECT_EQ(shots[0].path, "a.png");
  EXPECT_EQ(shots[1].frame, 120);
}

TEST(ReplayScript, MalformedScriptsAreRefusedWithTheReason) {
  struct Case {
    const char* text;
    // A part of the expected message, not the whole of it, so the wording around it may change.
    // Where it names an event, the number is its place in the script counted from 0.
    const char* reason;
  } cases[] = {
      {"", "JSON"},
      {"[1, 2]", "JSON object"},
      {R"({ "events": 3 })", "\"events\" must be an array"},
      {R"({ "events": [], "speed": 2 })", "unknown key \"speed\""},
      {R"({ "size": [0, 800], "events": [] })", "\"size\""},
      {R"({ "size": [450], "events": [] })", "\"size\""},
      {R"({ "events": [ 5 ] })", "event 0: not an object"},
      {R"({ "events": [ { "tap": [1, 2] } ] })", "event 0: has no \"t\""},
      {R"({ "events": [ { "t": -1, "tap": [1, 2] } ] })", "\"t\""},
      {R"({ "events": [ { "t": "soon", "tap": [1, 2] } ] })", "\"t\""},
      {R"({ "events": [ { "t": 0 } ] })", "exactly one of"},
      {R"({ "events": [ { "t": 0, "tap": [1, 2], "back": true } ] })", "exactly one of"},
      {R"({ "events": [ { "t": 0, "tap": [1] } ] })", "\"tap\" must be [x, y]"},
      {R"({ "events": [ { "t": 0, "tap": ["a", 2] } ] })", "\"tap\" must be [x, y]"},
      {R"({ "events": [ { "t": 0, "tap": [1e9, 2] } ] })", "\"tap\" must be [x, y]"},
      {R"({ "events": [ { "t": 0, "drag": [[1, 2]], "duration": 1 } ] })", "at least two"},
      {R"({ "events": [ { "t": 0, "drag": [[1, 2], 3], "duration": 1 } ] })", "\"drag\""},
      {R"({ "events": [ { "t": 0, "drag": [[1, 2], [3, 4]] } ] })", "needs a \"duration\""},
      {R"({ "events": [ { "t": 0, "hold": [1, 2], "duration": -2 } ] })", "\"duration\""},
      {R"({ "events": [ { "t": 0, "back": false } ] })", "\"back\" must be true"},
      {R"({ "events": [ { "t": 0, "key": "q" } ] })", "\"key\""},
      {R"({ "events": [ { "t": 0, "screenshot": "" } ] })", "\"screenshot\""},
      {R"({ "events": [ { "t": 0, "tap": [1, 2], "pointer": 1.5 } ] })", "\"pointer\""},
      {R"({ "events": [ { "t": 0, "tap": [1, 2] }, { "t": 1, "jump": true } ] })",
       "event 1: unknown key \"jump\""},
      // Every frame of a drag is an input to schedule: a day-long drag would be millions.
      {R"({ "events": [ { "t": 0, "drag": [[1, 2], [3, 4]], "duration": 86400 } ] })",
       "more than 3600 seconds"},
      {R"({ "events": [ { "t": 0, "drag": [[1, 2], [3, 4]], "duration": 1800 },
                        { "t": 0, "drag": [[1, 2], [3, 4]], "duration": 1801, "pointer": 1 } ] })",
       "event 1: the drags last more than 3600 seconds in all"},
  };
  // Each script gets a new parser and error text, so a message left by one case can't satisfy the
  // next. In the last case the two drags last 1800 and 1801 seconds: each is under the limit of
  // 3600 alone, but the sum of 3601 is not, and the error names the event that passes it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ReplayScript script;
    std::string error;
    EXPECT_FALSE(script.Parse(c.text, error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    // A refused script keeps nothing, even when its first events were good: in the "jump" case the
    // tap of event 0 is valid, yet no event remains that could be scheduled by mistake.
    EXPECT_EQ(script.EventCount(), 0u);
  }
}

TEST(ReplayScript, MissingFileIsReported) {
  ReplayScript script;
  std::string error;
  // A file that can't be read fails through the same error text as a malformed one, and the
  // message must carry the path.
  EXPECT_FALSE(script.Load("/nonexistent/replay.json", error));
  EXPECT_NE(error.find("/nonexistent/replay.json"), std::string::npos);
}

}  // namespace
