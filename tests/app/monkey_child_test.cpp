// The monkey's child: one seed always plays the same input; the input it makes is what a real
// touch screen could send (every finger that goes down comes up or is cancelled before it goes down
// again, moves only while down), and over a while it makes every kind of gesture: several fingers at
// once, touches that leave the screen, the back key, the app sent away and back.

#include "monkey_child.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/backend.h"

namespace {

using engine::InputFrame;
using engine::PointerPhase;
using engine::Vec2;
using platform::headless::ScriptedInput;
using quenfold::ChildGesture;
using quenfold::MonkeyChild;

constexpr Vec2 kScreen{640.0f, 1136.0f};

// Plays `frames` frames of the child seeded with `seed`, polling the input as the app does.
struct Played {
  std::vector<InputFrame> frames;
  std::set<ChildGesture> gestures;
};
Played Play(uint64_t seed, long frames) {
  std::mt19937_64 random(seed);
  ScriptedInput input;
  MonkeyChild child(random, input, kScreen);
  // One target off the screen's edge, as objects often are.
  const std::vector<Vec2> targets{{100.0f, 200.0f}, {630.0f, 1130.0f}, {-300.0f, 500.0f}};
  Played played;
  for (long f = 0; f < frames; ++f) {
    if (child.Plan(targets)) played.gestures.insert(child.lastGesture());
    InputFrame frame;
    input.Poll(frame);
    played.frames.push_back(frame);
    if (f % 500 == 0) input.DropDelivered();
  }
  return played;
}

std::string Describe(const InputFrame& f) {
  std::string s;
  for (const auto& p : f.pointers)
    s += std::to_string(p.pointerId) + ":" + std::to_string(static_cast<int>(p.phase)) + "@" +
         std::to_string(p.screenPos.x) + "," + std::to_string(p.screenPos.y) + " ";
  for (const auto& k : f.keys) s += "key" + std::to_string(static_cast<int>(k.key)) + (k.down ? "v " : "^ ");
  s +=
      std::to_string(f.focusLost) + std::to_string(f.enteredBackground) + std::to_string(f.enteredForeground);
  return s;
}

TEST(MonkeyChild, OneSeedPlaysTheSameInputAgainAndAnotherSeedDoesNot) {
  const Played a = Play(42, 3000), b = Play(42, 3000), c = Play(43, 3000);
  size_t differing = 0;
  for (size_t f = 0; f < a.frames.size(); ++f) {
    ASSERT_EQ(Describe(a.frames[f]), Describe(b.frames[f])) << "frame " << f;
    differing += Describe(a.frames[f]) != Describe(c.frames[f]);
  }
  EXPECT_GT(differing, 100u);
}

TEST(MonkeyChild, MakesEveryGestureAsATouchScreenWouldSendIt) {
  const Played played = Play(7, 60000);
  EXPECT_EQ(played.gestures.size(), static_cast<size_t>(quenfold::kChildGestureCount));

  std::map<int, bool> down;
  size_t mostDownAtOnce = 0;
  bool offScreen = false, cancelled = false, back = false, away = false;
  for (size_t f = 0; f < played.frames.size(); ++f) {
    SCOPED_TRACE("frame " + std::to_string(f));
    const InputFrame& frame = played.frames[f];
    for (const auto& p : frame.pointers) {
      switch (p.phase) {
        case PointerPhase::Down:
          EXPECT_FALSE(down[p.pointerId]) << "pointer " << p.pointerId << " down twice";
          down[p.pointerId] = true;
          EXPECT_TRUE(p.screenPos.x >= 0 && p.screenPos.y >= 0 && p.screenPos.x <= kScreen.x &&
                      p.screenPos.y <= kScreen.y)
              << "a touch starts on the screen";
          break;
        case PointerPhase::Move:
        case PointerPhase::Up:
        case PointerPhase::Cancel:
          EXPECT_TRUE(down[p.pointerId]) << "pointer " << p.pointerId << " not down";
          if (p.phase != PointerPhase::Move) down[p.pointerId] = false;
          cancelled = cancelled || p.phase == PointerPhase::Cancel;
          offScreen = offScreen || p.screenPos.x < 0 || p.screenPos.y < 0 || p.screenPos.x > kScreen.x ||
                      p.screenPos.y > kScreen.y;
          break;
      }
    }
    size_t nowDown = 0;
    for (const auto& [id, isDown] : down) nowDown += isDown;
    mostDownAtOnce = std::max(mostDownAtOnce, nowDown);
    for (const auto& k : frame.keys) back = back || (k.key == engine::Key::Back && k.down);
    away = away || frame.focusLost || frame.enteredBackground;
  }
  EXPECT_EQ(mostDownAtOnce, 3u);
  EXPECT_TRUE(offScreen);
  EXPECT_TRUE(cancelled);
  EXPECT_TRUE(back);
  EXPECT_TRUE(away);
}

}  // namespace
