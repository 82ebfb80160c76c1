#pragma once
// Interpolates between two points over a duration, advanced by its owner. The call that passes the end
// still reports the exact end point; only the next call reports that it is done.

#include <optional>

#include "engine/math.h"
#include "foundation/timer.h"

namespace vantrel {

class CLerp {
 public:
  engine::Vec2 m_start;
  engine::Vec2 m_end;
  float m_duration = 0.0f;
  std::optional<Timer> m_timer;  // none once finished

  CLerp(engine::Vec2 start, engine::Vec2 end, float duration);

  // Starts over from m_start.
  void Replay();
  // Adds dt. Past the duration: drops the timer, cur = m_end, true. Before: cur = the point at the elapsed
  // fraction, true. Once finished: false with cur the zero vector.
  bool IsLerping(float dt, engine::Vec2& cur);
};

}  // namespace vantrel
