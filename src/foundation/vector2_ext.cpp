/*
 * Applies the scalar clamp and tolerance comparison to x and y separately, so clamping confines a
 * vector to a box and can change its direction.
 */
#include "foundation/vector2_ext.h"

#include "foundation/math_extensions.h"

namespace vantrel {

engine::Vec2 Vector2Ext::ClampVec2(engine::Vec2 v, engine::Vec2 min, engine::Vec2 max) {
  return {MathExtensions::Clamp(v.x, min.x, max.x), MathExtensions::Clamp(v.y, min.y, max.y)};
}

bool Vector2Ext::IsEqual(engine::Vec2 lhs, engine::Vec2 rhs) {
  return MathExtensions::Approximately(lhs.x, rhs.x) && MathExtensions::Approximately(lhs.y, rhs.y);
}

}  // namespace vantrel
