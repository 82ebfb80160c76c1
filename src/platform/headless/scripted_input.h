#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "engine/backend.h"

namespace platform::headless {

// Input on a timeline of frames. Frame numbers count Poll calls: the first frame polled is frame 0,
// and NextFrame() is the frame the next Poll delivers. Anything scheduled for a frame that has
// already been polled is delivered with the next one. Positions are screen pixels, origin at the
// bottom left, y up. The mouse is pointer 0; give each extra finger its own id.
class ScriptedInput : public engine::InputSource {
 public:
  // Every helper returns the last frame it scheduled something for, so steps can be chained:
  //   long f = input.Tap(10, {320, 568});  input.Drag(f + 5, {{100, 100}, {300, 100}}, 20);
  long Pointer(long frame, int pointerId, engine::PointerPhase phase, engine::Vec2 screenPos);
  long KeyEvent(long frame, engine::Key key, bool down);

  // Down at `frame`, up `holdFrames` later at the same place (0: both in the same frame).
  long Tap(long frame, engine::Vec2 pos, int pointerId = 0, int holdFrames = 1);
  // Down at `frame`, held for `frames` frames without moving, up at frame + frames.
  long Hold(long frame, engine::Vec2 pos, int frames, int pointerId = 0);
  // Down at the first point at `frame`; then one move per frame for `frames` frames, evenly spaced
  // along the polyline by distance, the last one on the final point; up at the final point in the
  // frame after the last move (so the dragged thing is seen at its end point for one frame before it
  // is released). A single point is a hold of `frames` frames.
  long Drag(long frame, std::span<const engine::Vec2> points, int frames, int pointerId = 0);
  long Drag(long frame, std::initializer_list<engine::Vec2> points, int frames, int pointerId = 0) {
    return Drag(frame, std::span<const engine::Vec2>(points.begin(), points.size()), frames, pointerId);
  }
  // Key down at `frame`, up in the next frame.
  long Press(long frame, engine::Key key);
  // Asks the application to end at `frame`.
  long Quit(long frame);
  // What the window and the system tell the game, as SdlInput reports them: the close button, the
  // focus lost, the app sent to the background and brought back.
  enum class Happening : uint8_t { Close, FocusLost, Background, Foreground };
  long Happen(long frame, Happening what);

  void Poll(engine::InputFrame& frame) override;

  long NextFrame() const { return m_nextFrame; }
  // The last frame that has something scheduled (-1 when nothing ever was).
  long LastScheduledFrame() const;
  // Whether everything scheduled has been delivered.
  bool Done() const { return m_cursor >= m_events.size(); }
  // Forgets everything not yet delivered.
  void ClearPending() {
    m_events.resize(m_cursor);
    m_unsorted = false;
  }
  // Forgets what was already delivered, so a long run (the monkey's million frames) keeps only what is
  // still to come. LastScheduledFrame() then looks at the pending events only.
  void DropDelivered();

 private:
  enum class Kind : uint8_t { Pointer, Key, Quit, Happening };
  struct Event {
    long frame = 0;
    Kind kind = Kind::Pointer;
    Happening happening = Happening::Close;
    engine::PointerSample pointer;
    engine::KeySample key;
  };
  long Schedule(Event e);
  // Puts the events not yet delivered in frame order, those of one frame in the order they were
  // scheduled in (a stable sort: nothing to do unless one was scheduled out of order).
  void SortPending();

  // Delivered events stay before `m_cursor`, so Poll only walks forward; those after it are sorted
  // by frame unless `m_unsorted` (and are sorted by the next Poll, which otherwise allocates nothing).
  std::vector<Event> m_events;
  size_t m_cursor = 0;
  bool m_unsorted = false;
  long m_nextFrame = 0;
};

}  // namespace platform::headless
