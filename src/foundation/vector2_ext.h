#pragma once
// 2D vector conversions and comparison.

#include <array>

#include "engine/math.h"

namespace vantrel {

class Vector2Ext {
 public:
  static std::array<float, 2> ToFloats(engine::Vec2 v) { return {v.x, v.y}; }
  static engine::Vec2 ClampVec2(engine::Vec2 v, engine::Vec2 min, engine::Vec2 max);
  // Both components approximately equal (MathExtensions::Approximately).
  static bool IsEqual(engine::Vec2 lhs, engine::Vec2 rhs);
};

}  // namespace vantrel
