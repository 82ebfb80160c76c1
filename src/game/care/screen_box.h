#pragma once
// The screen-space box a UI rect covers (the bounds of its four world corners, in pixels), so that
// areas under different parents, turned or scaled, can be compared where the child sees them.

#include "engine/math.h"

namespace engine {
class RectTransform;
}

namespace quenfold {

struct ScreenBox {
  engine::Vec2 lo;
  engine::Vec2 hi;

  static ScreenBox Of(const engine::RectTransform& rect);
  // Touching edges count, as everywhere else in the pretend-play rules.
  bool Overlaps(const ScreenBox& other) const {
    return lo.x <= other.hi.x && hi.x >= other.lo.x && lo.y <= other.hi.y && hi.y >= other.lo.y;
  }
  bool ContainsX(float x) const { return x >= lo.x && x <= hi.x; }
};

}  // namespace quenfold
