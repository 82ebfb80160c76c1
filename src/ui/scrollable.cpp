#include "ui/scrollable.h"

#include <cmath>
#include <string>

#include "engine/log.h"
#include "engine/rect_transform.h"
#include "foundation/math_extensions.h"

namespace vantrel {

namespace {
float& Along(engine::Vec2& v, int32_t axis) {
  return axis == 0 ? v.x : v.y;
}
}  // namespace

CScrollable::CScrollable(engine::RectTransform* target, int32_t axis, engine::Vec2 limit,
                         engine::Vec2 rootScale)
    : m_target(target), m_axisInt(axis), m_limit(limit), m_rootScale(rootScale) {
  if (!ValidAxis())
    engine::Log::Error("CScrollable: invalid axis index " + std::to_string(axis) +
                       " (0 scrolls x, 1 scrolls y)");
  if (!m_target) engine::Log::Error("CScrollable: no target to scroll");
  // Start measuring from where the content is, so the first update while scrolling does not read the
  // distance from the origin as a fling.
  if (m_target) m_prevPos = m_target->anchoredPosition;
}

float CScrollable::ClampToLimit(float v) const {
  return MathExtensions::Clamp(v, m_limit.x, m_limit.y);
}

engine::Vec2 CScrollable::GetScaledPos(engine::Vec2 delta) const {
  return {m_rootScale.x != 0.0f ? delta.x / m_rootScale.x : 0.0f,
          m_rootScale.y != 0.0f ? delta.y / m_rootScale.y : 0.0f};
}

void CScrollable::OnScroll(engine::Vec2 delta) {
  if (!m_target || !ValidAxis()) return;
  engine::Vec2 scaled = GetScaledPos(delta);
  engine::Vec2 pos = m_target->anchoredPosition;
  float& c = Along(pos, m_axisInt);
  c = ClampToLimit(c + Along(scaled, m_axisInt));
  m_target->anchoredPosition = pos;
}

void CScrollable::UpdateScroll(float dt) {
  if (!m_target || !ValidAxis()) return;
  engine::Vec2 p = m_target->anchoredPosition;
  if (m_scrolling) {
    // The finger moves the content; this only follows its speed, smoothed over about half a second.
    // A frame without time says nothing about speed.
    if (dt > 0.0f) {
      const float k = MathExtensions::Clamp(2.0f * dt, 0.0f, 1.0f);
      m_velocity = m_velocity + ((p - m_prevPos) / dt - m_velocity) * k;
    }
  } else {
    float& v = Along(m_velocity, m_axisInt);
    float& c = Along(p, m_axisInt);
    v *= std::pow(m_decelerationRate, dt);
    if (std::fabs(v) < 1.0f) {
      v = 0.0f;
      c = ClampToLimit(c);
    } else {
      c = ClampToLimit(c + v * dt);
    }
    m_target->anchoredPosition = p;
  }
  m_prevPos = m_target->anchoredPosition;
}

}  // namespace vantrel
