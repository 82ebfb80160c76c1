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
  constexpr Rect(float x_, float y_, float width_, float height_)
      : x(x_), y(y_), width(width_), height(height_) {}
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
