/*
 * Moves a point along a straight line by the elapsed share of a timer. Replay creates the timer,
 * and dropping it marks the end, so IsLerping needs no separate flag.
 */
#include "foundation/lerp.h"

#include "foundation/math_extensions.h"

namespace vantrel {

CLerp::CLerp(engine::Vec2 start, engine::Vec2 end, float duration)
    : m_start(start), m_end(end), m_duration(duration) {
  Replay();
}

void CLerp::Replay() {
  m_timer.emplace(m_duration);
}

bool CLerp::IsLerping(float dt, engine::Vec2& cur) {
  if (!m_timer) {
    cur = {};
    return false;
  }
  if (!m_timer->UpdateTimer(dt)) {
    m_timer.reset();
    cur = m_end;
    return true;
  }
  // At 0.5 of a duration of 2, t is 0.25.
  const float t = MathExtensions::Clamp(m_timer->GetCurrentTime() / m_duration, 0.0f, 1.0f);
  cur = m_start + (m_end - m_start) * t;
  return true;
}

}  // namespace vantrel
