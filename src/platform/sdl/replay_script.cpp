/*
 * Turns a JSON replay text into a list of timed events, then works out from that list what happens
 * in which frame. Load reads a file and hands its text to Parse, which resets the state and lets
 * ParseInto fill m_size and m_events while it checks each field. The events are kept in seconds
 * and top-left pixels, sorted by time. Schedule, Screenshots and LastFrame convert them only when
 * called, so they must be given the same dt to agree on frame numbers.
 */
#include "platform/sdl/replay_script.h"

#include <simdjson.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/json.h"
#include "platform/headless/headless_backend.h"

namespace platform::sdl {

namespace dom = simdjson::dom;

namespace {

constexpr double kMaxTime = 24.0 * 3600.0;  // a day: anything later is a typo
constexpr double kMaxCoordinate = 100000.0;
constexpr size_t kMaxDragPoints = 10000;
// A drag moves its finger every frame, so its duration is what it costs to schedule; a review
// replay drags for seconds, and an hour in all is far past any real one.
constexpr double kMaxDragSeconds = 3600.0;

// JSON has one number type but simdjson keeps three, so 0.5 arrives as a double, 1 as an int64 and
// values above the int64 range as a uint64. Each unchecked read is valid only because its type was
// tested just before.
bool Number(dom::element e, double& out) {
  if (e.is_double())
    out = e.get_double().value_unsafe();
  else if (e.is_int64())
    out = static_cast<double>(e.get_int64().value_unsafe());
  else if (e.is_uint64())
    out = static_cast<double>(e.get_uint64().value_unsafe());
  else
    return false;
  return std::isfinite(out);
}

// Reads exactly two numbers. The size test comes first because the elements are then taken without
// an error check. Negative coordinates pass, up to kMaxCoordinate either way, and `out` is written
// only on success.
bool Point(dom::element e, engine::Vec2& out) {
  dom::array a;
  if (e.get_array().get(a) != simdjson::SUCCESS || a.size() != 2) return false;
  double x = 0, y = 0;
  if (!Number(a.at(0).value_unsafe(), x) || !Number(a.at(1).value_unsafe(), y)) return false;
  if (std::fabs(x) > kMaxCoordinate || std::fabs(y) > kMaxCoordinate) return false;
  out = {static_cast<float>(x), static_cast<float>(y)};
  return true;
}

}  // namespace

// Rounds to the nearest frame instead of cutting off, since a time that should fall on a frame can
// divide to just under it: 0.5 s at a dt of 1/60 gives frame 30, not 29. dt must be above zero.
long ReplayScript::FrameAt(double seconds, float dt) {
  return std::lround(seconds / static_cast<double>(dt));
}

// At least one frame, so a duration of 0 still spans a frame; 0.5 s at 1/60 gives 30.
int ReplayScript::FramesFor(double seconds, float dt) {
  return std::max(1, static_cast<int>(std::lround(seconds / static_cast<double>(dt))));
}

// An unreadable file returns before Parse runs, so a script loaded earlier stays in place. A file
// that reads but does not parse clears it.
bool ReplayScript::Load(const std::string& filePath, std::string& error) {
  std::ifstream in(filePath, std::ios::binary);
  if (!in) {
    error = "cannot read " + filePath;
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (!Parse(text.str(), error)) {
    error = filePath + ": " + error;
    return false;
  }
  return true;
}

bool ReplayScript::Parse(std::string_view text, std::string& error) {
  // A script is taken whole or not at all.
  m_events.clear();
  m_size = {450.0f, 800.0f};
  // ParseInto writes the members as it goes, so a failure at the fifth event leaves four behind;
  // that is why both are reset again below.
  if (!ParseInto(text, error)) {
    m_events.clear();
    m_size = {450.0f, 800.0f};
    return false;
  }
  return true;
}

bool ReplayScript::ParseInto(std::string_view text, std::string& error) {
  engine::JsonDocument doc;
  if (!doc.Parse(text, engine::JsonLimits{1024 * 1024, 16}, error)) return false;
  dom::object root;
  if (doc.root().get_object().get(root) != simdjson::SUCCESS) {
    error = "a replay is a JSON object with \"events\"";
    return false;
  }
  // The first pass takes the size and rejects unknown keys, while "events" is only let through and
  // read afterwards. Size may stand after the events in the file, because points are not flipped
  // until Schedule.
  for (auto field : root) {
    if (field.key == "size") {
      engine::Vec2 s;
      if (!Point(field.value, s) || s.x < 1.0f || s.y < 1.0f || s.x > 8192.0f || s.y > 8192.0f) {
        error = "\"size\" must be [width, height] in pixels, 1 to 8192";
        return false;
      }
      // The limits are whole numbers, so rounding after the check cannot leave the range.
      m_size = {std::round(s.x), std::round(s.y)};
    } else if (field.key != "events") {
      error = "unknown key \"" + std::string(field.key) + "\"";
      return false;
    }
  }
  dom::array events;
  // A missing "events" key ends here too, as simdjson carries the lookup error through the chain.
  // An empty array is accepted.
  if (root["events"].get_array().get(events) != simdjson::SUCCESS) {
    error = "\"events\" must be an array";
    return false;
  }
  size_t index = 0;
  double dragSeconds = 0.0;
  for (dom::element item : events) {
    // Counts from 0 in the order written, before the sort.
    const std::string where = "event " + std::to_string(index++) + ": ";
    dom::object o;
    if (item.get_object().get(o) != simdjson::SUCCESS) {
      error = where + "not an object";
      return false;
    }
    // Keys may come in any order, so the loop only notes what it saw; rules that join several keys
    // are checked after it.
    Event ev;
    bool hasT = false, hasDuration = false;
    int kinds = 0;
    for (auto field : o) {
      const std::string_view key = field.key;
      const dom::element v = field.value;
      if (key == "t") {
        if (!Number(v, ev.t) || ev.t < 0.0 || ev.t > kMaxTime) {
          error = where + "\"t\" must be a time in seconds, 0 or more";
          return false;
        }
        hasT = true;
      } else if (key == "duration") {
        if (!Number(v, ev.duration) || ev.duration < 0.0 || ev.duration > kMaxTime) {
          error = where + "\"duration\" must be seconds, 0 or more";
          return false;
        }
        hasDuration = true;
      } else if (key == "pointer") {
        double id = 0;
        // Checked while still a double, so 2.5 is refused instead of being cut to 2 by the cast
        // below.
        if (!Number(v, id) || id < 0 || id > 64 || id != std::floor(id)) {
          error = where + "\"pointer\" must be a whole number from 0 to 64";
          return false;
        }
        ev.pointer = static_cast<int>(id);
      } else if (key == "tap" || key == "hold") {
        engine::Vec2 p;
        if (!Point(v, p)) {
          error = where + "\"" + std::string(key) + "\" must be [x, y]";
          return false;
        }
        ev.kind = key == "tap" ? Kind::Tap : Kind::Hold;
        ev.points = {p};
        ++kinds;
      } else if (key == "drag") {
        dom::array pts;
        if (v.get_array().get(pts) != simdjson::SUCCESS || pts.size() < 2 || pts.size() > kMaxDragPoints) {
          error = where + "\"drag\" must be a list of at least two [x, y] points";
          return false;
        }
        for (dom::element pe : pts) {
          engine::Vec2 p;
          if (!Point(pe, p)) {
            error = where + "\"drag\" must be a list of [x, y] points";
            return false;
          }
          ev.points.push_back(p);
        }
        ev.kind = Kind::Drag;
        ++kinds;
      } else if (key == "back") {
        bool b = false;
        if (v.get_bool().get(b) != simdjson::SUCCESS || !b) {
          error = where + "\"back\" must be true";
          return false;
        }
        ev.kind = Kind::Key;
        ev.key = engine::Key::Back;
        ++kinds;
      } else if (key == "key") {
        std::string_view name;
        if (v.get_string().get(name) != simdjson::SUCCESS || (name != "back" && name != "s")) {
          error = where + "\"key\" must be \"back\" or \"s\"";
          return false;
        }
        ev.kind = Kind::Key;
        ev.key = name == "back" ? engine::Key::Back : engine::Key::S;
        ++kinds;
      } else if (key == "screenshot") {
        std::string_view path;
        if (v.get_string().get(path) != simdjson::SUCCESS || path.empty()) {
          error = where + "\"screenshot\" must be a file name";
          return false;
        }
        ev.kind = Kind::Screenshot;
        // Copied because the view points into the parsed document, which is gone once this
        // function returns.
        ev.path = std::string(path);
        ++kinds;
      } else {
        error = where + "unknown key \"" + std::string(key) + "\"";
        return false;
      }
    }
    if (!hasT) {
      error = where + "has no \"t\"";
      return false;
    }
    // Zero means the event does nothing and two means it is ambiguous. A repeated key, such as
    // "tap" twice, counts twice and is refused as well.
    if (kinds != 1) {
      error = where + "needs exactly one of tap, drag, hold, back, key, screenshot";
      return false;
    }
    if ((ev.kind == Kind::Drag || ev.kind == Kind::Hold) && !hasDuration) {
      error = where + "a drag or hold needs a \"duration\"";
      return false;
    }
    if (ev.kind == Kind::Drag) {
      // The limit is on the sum: two drags of 2000 s pass one by one, but the second brings the
      // total to 4000 and fails.
      dragSeconds += ev.duration;
      if (dragSeconds > kMaxDragSeconds) {
        error = where + "the drags last more than " + std::to_string(static_cast<int>(kMaxDragSeconds)) +
                " seconds in all";
        return false;
      }
    }
    m_events.push_back(std::move(ev));
  }
  // Later code walks events by time; equal times keep the order written.
  std::stable_sort(m_events.begin(), m_events.end(),
                   [](const Event& a, const Event& b) { return a.t < b.t; });
  return true;
}

// Screenshots are passed over here, as the caller gets them from Screenshots. front() is valid
// because ParseInto gives every tap and hold one point.
void ReplayScript::Schedule(headless::ScriptedInput& input, float dt) const {
  std::vector<engine::Vec2> points;
  for (const Event& ev : m_events) {
    const long frame = FrameAt(ev.t, dt);
    switch (ev.kind) {
      case Kind::Tap:
        input.Tap(frame, ToEngine(ev.points.front()), ev.pointer);
        break;
      case Kind::Hold:
        input.Hold(frame, ToEngine(ev.points.front()), FramesFor(ev.duration, dt), ev.pointer);
        break;
      case Kind::Drag:
        points.clear();
        // Rows down become y up: with a height of 800, [10, 50] is scheduled at (10, 750).
        for (engine::Vec2 p : ev.points) points.push_back(ToEngine(p));
        input.Drag(frame, points, FramesFor(ev.duration, dt), ev.pointer);
        break;
      case Kind::Key:
        input.Press(frame, ev.key);
        break;
      case Kind::Screenshot:
        break;
    }
  }
}

// No sort is needed, since m_events is in time order and FrameAt never decreases as time grows.
// Two shots close together can share a frame.
std::vector<ReplayScript::Screenshot> ReplayScript::Screenshots(float dt) const {
  std::vector<Screenshot> shots;
  for (const Event& ev : m_events)
    if (ev.kind == Kind::Screenshot) shots.push_back({FrameAt(ev.t, dt), ev.path});
  return shots;
}

// The last event to start need not be the last to end, so each end is compared. At 1/60, a 5 s
// hold from t 1 ends at frame 360, well after a tap at t 2, which ends at 121.
long ReplayScript::LastFrame(float dt) const {
  long last = -1;
  for (const Event& ev : m_events) {
    long end = FrameAt(ev.t, dt);
    switch (ev.kind) {
      case Kind::Tap:
      case Kind::Key:
        end += 1;  // the release comes one frame later
        break;
      case Kind::Hold:
        end += FramesFor(ev.duration, dt);
        break;
      case Kind::Drag:
        // Counted one frame longer than a hold: a 0.5 s drag at t 1 ends at 60 + 30 + 1 = 91.
        end += FramesFor(ev.duration, dt) + 1;
        break;
      case Kind::Screenshot:
        break;
    }
    last = std::max(last, end);
  }
  return last;
}

}  // namespace platform::sdl
