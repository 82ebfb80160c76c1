#pragma once
// CScrollable: an inertial one-axis scroller. Its owner moves the content with OnScroll while a
// finger drags and calls UpdateScroll every frame; the scroller measures the finger's velocity while
// scrolling and, once released, lets the content coast, losing speed by a fixed fraction per second,
// always kept within its limits along the axis.

#include <cstdint>

#include "engine/math.h"

namespace engine {
class RectTransform;
}

namespace vantrel {

class CScrollable {
 public:
  // axis: 0 scrolls x, 1 scrolls y; limit: (lowest, highest) anchored coordinate along the axis;
  // rootScale: the root canvas's scale, to turn screen deltas into canvas units. Another axis value is
  // logged as an invalid index, and the scroller then leaves the content alone.
  CScrollable(engine::RectTransform* target, int32_t axis, engine::Vec2 limit, engine::Vec2 rootScale);

  void OnBeginScroll() { m_scrolling = true; }
  void OnEndScroll() { m_scrolling = false; }
  // Moves the content along the axis by the screen delta in canvas units, clamped to the limits; the
  // other coordinate is kept.
  void OnScroll(engine::Vec2 delta);
  // Once per frame from the owner.
  void UpdateScroll(float dt);
  // The screen delta divided per component by the root scale (a zero scale gives 0).
  engine::Vec2 GetScaledPos(engine::Vec2 delta) const;

  bool IsScrolling() const { return m_scrolling; }

  engine::RectTransform* m_target = nullptr;
  int32_t m_axisInt = 0;
  engine::Vec2 m_limit;
  engine::Vec2 m_velocity;            // canvas units per second
  engine::Vec2 m_prevPos;             // the target's position at the end of the previous update
  float m_decelerationRate = 0.135f;  // the fraction of velocity kept after one second of coasting
  bool m_scrolling = false;
  engine::Vec2 m_rootScale{1.0f, 1.0f};

 private:
  bool ValidAxis() const { return m_axisInt == 0 || m_axisInt == 1; }
  float ClampToLimit(float v) const;
};

}  // namespace vantrel
