/*
 * Turns a script of pointer, key, quit and window events into the input frames the engine polls.
 * The helpers all end in Schedule, which appends to one list; Poll sorts what is pending if needed
 * and copies the events that are due into the frame. m_cursor divides the list into delivered and
 * pending events, and m_nextFrame is the clock, moved by Poll alone.
 */
#include "platform/headless/scripted_input.h"

#include <algorithm>

namespace platform::headless {

using engine::InputFrame;
using engine::Key;
using engine::PointerPhase;
using engine::Vec2;

// Returns the frame the event really got: with frame 10 next, an event for frame 4 is stored and
// returned as 10. Helpers count their later steps from that value, so a late tap keeps its full
// length.
long ScriptedInput::Schedule(Event e) {
  // A frame already polled cannot receive input any more; the next one gets it.
  e.frame = std::max(e.frame, m_nextFrame);
  // Appended, and put in order when next polled: inserting each event in place would move every
  // later one, which is quadratic for two long drags at once (two fingers).
  if (m_events.size() > m_cursor && e.frame < m_events.back().frame) m_unsorted = true;
  m_events.push_back(e);
  return e.frame;
}

long ScriptedInput::Pointer(long frame, int pointerId, PointerPhase phase, Vec2 screenPos) {
  Event e;
  e.frame = frame;
  e.kind = Kind::Pointer;
  e.pointer = {pointerId, phase, screenPos};
  return Schedule(e);
}

long ScriptedInput::KeyEvent(long frame, Key key, bool down) {
  Event e;
  e.frame = frame;
  e.kind = Kind::Key;
  e.key = {key, down};
  return Schedule(e);
}

long ScriptedInput::Tap(long frame, Vec2 pos, int pointerId, int holdFrames) {
  const long down = Pointer(frame, pointerId, PointerPhase::Down, pos);
  // A negative hold counts as 0; the release then shares the frame of the press and follows it.
  return Pointer(down + std::max(holdFrames, 0), pointerId, PointerPhase::Up, pos);
}

long ScriptedInput::Hold(long frame, Vec2 pos, int frames, int pointerId) {
  return Tap(frame, pos, pointerId, frames);
}

long ScriptedInput::Drag(long frame, std::span<const Vec2> points, int frames, int pointerId) {
  // Schedules nothing, but still returns a frame that a chained step can start from.
  if (points.empty()) return std::max(frame, m_nextFrame);
  frames = std::max(frames, 1);
  const long down = Pointer(frame, pointerId, PointerPhase::Down, points.front());
  if (points.size() == 1) return Pointer(down + frames, pointerId, PointerPhase::Up, points.front());

  float total = 0.0f;
  for (size_t i = 1; i < points.size(); ++i) total += Vec2::Distance(points[i - 1], points[i]);

  // Walk the polyline once, emitting the point at each frame's share of the whole distance.
  size_t segment = 1;
  float segmentStart = 0.0f;  // distance along the polyline where `segment` begins
  for (int k = 1; k <= frames; ++k) {
    // The last move uses the final point itself, so rounding cannot miss it. If all points
    // coincide, total is 0 and every move stays there.
    Vec2 pos = points.back();
    if (k < frames && total > 0.0f) {
      // For (0,0), (100,0), (100,100) in 4 frames total is 200 and the targets are 50, 100 and
      // 150, giving (50,0), (100,0) and (100,50); the fourth move is the end point and the release
      // comes one frame later.
      const float target = total * static_cast<float>(k) / static_cast<float>(frames);
      float length = Vec2::Distance(points[segment - 1], points[segment]);
      // Targets grow with k, so the walk never has to go back. It stops at the last segment even
      // if rounding puts the target past its end.
      while (segment + 1 < points.size() && segmentStart + length < target) {
        segmentStart += length;
        ++segment;
        length = Vec2::Distance(points[segment - 1], points[segment]);
      }
      // A repeated point makes a segment of length 0, which must not be divided by.
      const float t = length > 0.0f ? std::clamp((target - segmentStart) / length, 0.0f, 1.0f) : 1.0f;
      pos = points[segment - 1] + (points[segment] - points[segment - 1]) * t;
    }
    Pointer(down + k, pointerId, PointerPhase::Move, pos);
  }
  return Pointer(down + frames + 1, pointerId, PointerPhase::Up, points.back());
}

long ScriptedInput::Press(long frame, Key key) {
  const long down = KeyEvent(frame, key, true);
  return KeyEvent(down + 1, key, false);
}

long ScriptedInput::Quit(long frame) {
  Event e;
  e.frame = frame;
  e.kind = Kind::Quit;
  return Schedule(e);
}

long ScriptedInput::Happen(long frame, Happening what) {
  Event e;
  e.frame = frame;
  e.kind = Kind::Happening;
  e.happening = what;
  return Schedule(e);
}

void ScriptedInput::DropDelivered() {
  // The pending events move to the front, so the cursor has to return to 0 with them.
  m_events.erase(m_events.begin(), m_events.begin() + static_cast<std::ptrdiff_t>(m_cursor));
  m_cursor = 0;
}

void ScriptedInput::SortPending() {
  if (!m_unsorted) return;
  // Starts at the cursor, since delivered events must stay before it.
  std::stable_sort(m_events.begin() + static_cast<std::ptrdiff_t>(m_cursor), m_events.end(),
                   [](const Event& a, const Event& b) { return a.frame < b.frame; });
  m_unsorted = false;
}

long ScriptedInput::LastScheduledFrame() const {
  if (m_events.empty()) return -1;
  // In frame order the last event is also the latest; otherwise the whole list is searched.
  if (!m_unsorted) return m_events.back().frame;
  long last = -1;
  for (const Event& e : m_events) last = std::max(last, e.frame);
  return last;
}

// Only appends and sets flags to true, so whatever the frame already holds stays in it.
void ScriptedInput::Poll(InputFrame& frame) {
  SortPending();
  while (m_cursor < m_events.size() && m_events[m_cursor].frame <= m_nextFrame) {
    const Event& e = m_events[m_cursor++];
    switch (e.kind) {
      case Kind::Pointer:
        frame.pointers.push_back(e.pointer);
        break;
      case Kind::Key:
        frame.keys.push_back(e.key);
        break;
      case Kind::Quit:
        frame.quitRequested = true;
        break;
      case Kind::Happening:
        switch (e.happening) {
          case Happening::Close:
            frame.closeRequested = true;
            break;
          case Happening::FocusLost:
            frame.focusLost = true;
            break;
          case Happening::Background:
            frame.enteredBackground = true;
            break;
          case Happening::Foreground:
            frame.enteredForeground = true;
            break;
        }
        break;
    }
  }
  // Advances even when nothing was due, which keeps frame numbers equal to the count of polls.
  ++m_nextFrame;
}

}  // namespace platform::headless
