#pragma once
// A child at the screen, for the monkey soak: random taps, long holds, slow drags, fast flings, two
// and three fingers at once, drags that leave the screen, touches the system cancels, the back key,
// the window losing the focus or going to the background, and idling. Each gesture is scheduled on
// the scripted input the real input dispatch reads; the next is chosen once the last one is over.
// Everything comes from the generator it is given, so one seed plays the same run again.

#include <cstdint>
#include <random>
#include <span>
#include <string_view>

#include "engine/math.h"
#include "platform/headless/scripted_input.h"

namespace quenfold {

enum class ChildGesture : uint8_t {
  Tap,
  LongHold,
  Drag,
  Fling,
  DragOffScreen,
  TwoFingers,
  ThreeFingers,
  CancelledTouch,
  BackKey,
  LeaveAndComeBack,  // focus lost or background, then foreground
  Idle,
};
inline constexpr int kChildGestureCount = static_cast<int>(ChildGesture::Idle) + 1;
std::string_view ChildGestureName(ChildGesture gesture);

class MonkeyChild {
 public:
  MonkeyChild(std::mt19937_64& random, platform::headless::ScriptedInput& input, engine::Vec2 screen)
      : m_random(random), m_input(input), m_screen(screen) {}

  // Called before every frame: when the last gesture is over, schedules the next one, starting in the
  // frame about to run or a little later. `targets` are places worth touching (where the scene's
  // objects are); half the touches start on one of them, the others anywhere. Returns whether a new
  // gesture was scheduled.
  bool Plan(std::span<const engine::Vec2> targets);

  ChildGesture lastGesture() const { return m_last; }
  // The frame the gesture in progress ends in (its last scheduled input).
  long busyUntil() const { return m_busyUntil; }

 private:
  ChildGesture PickGesture();
  engine::Vec2 AnyPoint();
  engine::Vec2 StartPoint(std::span<const engine::Vec2> targets);
  engine::Vec2 OffScreenPoint();
  engine::Vec2 Near(engine::Vec2 from, float reach);
  int Between(int low, int high);
  // One finger's part of a multi-finger gesture: a hold or a drag, returns its last frame.
  long Finger(long start, int pointerId, std::span<const engine::Vec2> targets);

  std::mt19937_64& m_random;
  platform::headless::ScriptedInput& m_input;
  engine::Vec2 m_screen;
  ChildGesture m_last = ChildGesture::Idle;
  long m_busyUntil = -1;
};

}  // namespace quenfold
