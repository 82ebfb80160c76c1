#pragma once
// A replay: timed pointer and key input read from a JSON script, played at a fixed frame time, with
// screenshots at given times. Positions are window pixels from the top left, as a reviewer measures
// them on a screenshot:
//   { "size": [450, 800],
//     "events": [ { "t": 0.5, "tap": [x, y] },
//                 { "t": 1, "drag": [[x, y], [x, y], ...], "duration": 0.5 },
//                 { "t": 2, "hold": [x, y], "duration": 1 },
//                 { "t": 3, "back": true },              (or "key": "back" / "s")
//                 { "t": 3.5, "screenshot": "out.png" } ] }
// Pointer events may name a finger ("pointer": 2); the mouse (0) is the default. An event happens
// in the frame whose start time is nearest to its "t" (frame n starts at n * dt).

#include <string>
#include <string_view>
#include <vector>

#include "engine/backend.h"
#include "engine/math.h"

namespace platform::headless {
class ScriptedInput;
}

namespace platform::sdl {

class ReplayScript {
 public:
  struct Screenshot {
    long frame = 0;
    std::string path;
  };

  // Reads a script; false with the first problem in `error` (the event's index and what is wrong).
  bool Parse(std::string_view text, std::string& error);
  bool Load(const std::string& filePath, std::string& error);

  engine::Vec2 size() const { return m_size; }
  size_t EventCount() const { return m_events.size(); }

  // Schedules every pointer and key event on `input`, converted to the engine's bottom-left origin.
  void Schedule(headless::ScriptedInput& input, float dt) const;
  // Screenshots in frame order.
  std::vector<Screenshot> Screenshots(float dt) const;
  // The last frame anything happens in (input ends, a screenshot is taken); -1 for an empty script.
  long LastFrame(float dt) const;

  static long FrameAt(double seconds, float dt);
  static int FramesFor(double seconds, float dt);

 private:
  enum class Kind { Tap, Drag, Hold, Key, Screenshot };
  struct Event {
    Kind kind = Kind::Tap;
    double t = 0.0;
    double duration = 0.0;
    int pointer = 0;
    engine::Key key = engine::Key::Back;
    std::vector<engine::Vec2> points;  // top-left origin, as written
    std::string path;
  };
  bool ParseInto(std::string_view text, std::string& error);
  engine::Vec2 ToEngine(engine::Vec2 p) const { return {p.x, m_size.y - p.y}; }

  engine::Vec2 m_size{450.0f, 800.0f};
  std::vector<Event> m_events;
};

}  // namespace platform::sdl
