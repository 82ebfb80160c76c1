#pragma once
// Canvas rectangles and their overlap test. A Rect's (x, y) is the element's centre (its anchored
// position), not a corner.

#include "engine/math.h"

namespace vantrel {

struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr Rect() = default;
  constexpr Rect(float m_x, float m_y, float m_width, float m_height)
      : x(m_x), y(m_y), width(m_width), height(m_height) {}
  constexpr engine::Vec2 center() const { return {x, y}; }
  constexpr engine::Vec2 size() const { return {width, height}; }
  constexpr bool operator==(const Rect&) const = default;
};

class RectExt {
 public:
  // True when the two centred rectangles overlap; rectangles that only touch count as overlapping.
  static bool Intersects(const Rect& r1, const Rect& r2);
};

}  // namespace vantrel
