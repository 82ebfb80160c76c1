/*
 * Turns random draws into scheduled pointer, key and window events. Plan does nothing until the
 * frame in m_busyUntil has passed; then it picks a weighted gesture, builds its points with the
 * helpers, queues all of it on m_input at once and keeps its end as the new m_busyUntil. The draws
 * share m_random, which belongs to the caller, so adding, dropping or reordering one changes the
 * rest of a run for the same seed.
 */
#include "monkey_child.h"

#include <algorithm>
#include <array>
#include <vector>

namespace quenfold {

using engine::Vec2;
using platform::headless::ScriptedInput;

namespace {

// How often each gesture comes, in the order of ChildGesture: mostly taps and drags, as a child plays.
constexpr std::array<int, kChildGestureCount> kWeights{
    30,  // Tap
    6,   // LongHold
    20,  // Drag
    8,   // Fling
    6,   // DragOffScreen
    6,   // TwoFingers
    3,   // ThreeFingers
    2,   // CancelledTouch
    2,   // BackKey
    1,   // LeaveAndComeBack
    6,   // Idle
};

}  // namespace

std::string_view ChildGestureName(ChildGesture gesture) {
  switch (gesture) {
    case ChildGesture::Tap:
      return "tap";
    case ChildGesture::LongHold:
      return "long hold";
    case ChildGesture::Drag:
      return "drag";
    case ChildGesture::Fling:
      return "fling";
    case ChildGesture::DragOffScreen:
      return "drag off screen";
    case ChildGesture::TwoFingers:
      return "two fingers";
    case ChildGesture::ThreeFingers:
      return "three fingers";
    case ChildGesture::CancelledTouch:
      return "cancelled touch";
    case ChildGesture::BackKey:
      return "back key";
    case ChildGesture::LeaveAndComeBack:
      return "leave and come back";
    case ChildGesture::Idle:
      return "idle";
  }
  return "?";
}

// Both ends can come up, so Between(0, 1) is a coin toss and Between(0, 2) == 0 holds one time in
// three; low must not exceed high.
int MonkeyChild::Between(int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(m_random);
}

// The weights add up to 90, so a tap comes 30 times in 90, a third of the time, and
// LeaveAndComeBack once in 90.
ChildGesture MonkeyChild::PickGesture() {
  std::discrete_distribution<int> pick(kWeights.begin(), kWeights.end());
  return static_cast<ChildGesture>(pick(m_random));
}

// Braces evaluate left to right, so x is drawn before y.
Vec2 MonkeyChild::AnyPoint() {
  return {std::uniform_real_distribution<float>(0.0f, m_screen.x)(m_random),
          std::uniform_real_distribution<float>(0.0f, m_screen.y)(m_random)};
}

Vec2 MonkeyChild::StartPoint(std::span<const Vec2> targets) {
  if (targets.empty() || Between(0, 1) == 0) return AnyPoint();
  // A little off the object's centre, as a small finger lands; a screen reports touches on it only.
  const Vec2 p = Near(targets[static_cast<size_t>(Between(0, static_cast<int>(targets.size()) - 1))], 12.0f);
  return {std::clamp(p.x, 0.0f, m_screen.x), std::clamp(p.y, 0.0f, m_screen.y)};
}

// Picks from a square reaching `reach` to each side, not from a circle, and does not clamp, so a
// drag built on it may run off the screen.
Vec2 MonkeyChild::Near(Vec2 from, float reach) {
  std::uniform_real_distribution<float> offset(-reach, reach);
  return {from.x + offset(m_random), from.y + offset(m_random)};
}

// Only one axis is pushed out, by 10 to 400; the other stays within the screen. On a screen 450
// wide, case 1 gives an x from 460 to 850.
Vec2 MonkeyChild::OffScreenPoint() {
  const float beyond = std::uniform_real_distribution<float>(10.0f, 400.0f)(m_random);
  Vec2 p = AnyPoint();
  switch (Between(0, 3)) {
    case 0:
      p.x = -beyond;
      break;
    case 1:
      p.x = m_screen.x + beyond;
      break;
    case 2:
      p.y = -beyond;
      break;
    default:
      p.y = m_screen.y + beyond;
      break;
  }
  return p;
}

long MonkeyChild::Finger(long start, int pointerId, std::span<const Vec2> targets) {
  const Vec2 from = StartPoint(targets);
  if (Between(0, 2) == 0) return m_input.Hold(start, from, Between(5, 90), pointerId);
  const Vec2 path[] = {from, Near(from, 250.0f)};
  return m_input.Drag(start, path, Between(4, 50), pointerId);
}

bool MonkeyChild::Plan(std::span<const Vec2> targets) {
  const long now = m_input.NextFrame();
  // The ending frame itself still counts as busy: with m_busyUntil at 10, planning resumes at
  // frame 11. The initial -1 lets frame 0 through.
  if (now <= m_busyUntil) return false;
  // A child rarely waits exactly one frame between two touches.
  const long start = now + Between(0, 8);
  const ChildGesture gesture = PickGesture();
  long end = start;
  switch (gesture) {
    case ChildGesture::Tap:
      end = m_input.Tap(start, StartPoint(targets), 0, Between(0, 6));
      break;
    case ChildGesture::LongHold:
      end = m_input.Hold(start, StartPoint(targets), Between(40, 240));
      break;
    case ChildGesture::Drag: {
      std::vector<Vec2> path{StartPoint(targets)};
      // Each leg is measured from the point before it, so the path can wander far from its start.
      for (int i = Between(1, 4); i > 0; --i) path.push_back(Near(path.back(), 300.0f));
      end = m_input.Drag(start, path, Between(10, 90));
      break;
    }
    case ChildGesture::Fling: {
      const Vec2 from = StartPoint(targets);
      const Vec2 path[] = {from, Near(from, 900.0f)};
      end = m_input.Drag(start, path, Between(1, 5));
      break;
    }
    case ChildGesture::DragOffScreen: {
      const Vec2 path[] = {StartPoint(targets), OffScreenPoint()};
      end = m_input.Drag(start, path, Between(3, 40));
      break;
    }
    case ChildGesture::TwoFingers:
    case ChildGesture::ThreeFingers: {
      const int fingers = gesture == ChildGesture::TwoFingers ? 2 : 3;
      // The mouse (0) and fingers 1 and 2, landing within a few frames of each other.
      for (int f = 0; f < fingers; ++f) end = std::max(end, Finger(start + Between(0, 4), f, targets));
      break;
    }
    case ChildGesture::CancelledTouch: {
      const Vec2 from = StartPoint(targets);
      m_input.Pointer(start, 0, engine::PointerPhase::Down, from);
      const long moved =
          m_input.Pointer(start + Between(1, 10), 0, engine::PointerPhase::Move, Near(from, 80.0f));
      // No Up is sent; the Cancel is what ends this touch.
      end = m_input.Pointer(moved + Between(0, 10), 0, engine::PointerPhase::Cancel, Near(from, 80.0f));
      break;
    }
    case ChildGesture::BackKey:
      end = m_input.Press(start, engine::Key::Back);
      break;
    case ChildGesture::LeaveAndComeBack: {
      const bool background = Between(0, 1) == 0;
      const long left = m_input.Happen(
          start, background ? ScriptedInput::Happening::Background : ScriptedInput::Happening::FocusLost);
      // Only the background case schedules a return; a lost focus is the whole gesture.
      end = background ? m_input.Happen(left + Between(1, 30), ScriptedInput::Happening::Foreground) : left;
      break;
    }
    case ChildGesture::Idle:
      // Nothing is queued; the later end alone keeps Plan quiet for 30 to 300 frames.
      end = start + Between(30, 300);
      break;
  }
  m_last = gesture;
  m_busyUntil = end;
  return true;
}

}  // namespace quenfold
