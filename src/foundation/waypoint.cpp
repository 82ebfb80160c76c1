/*
 * Walks a point along its segment by stored progress, which is clamped before it is kept, so
 * overshoot never carries into the next call.
 */
#include "foundation/waypoint.h"

#include "foundation/math_extensions.h"

namespace vantrel {

bool Waypoint::Moving(float dt, bool isBackwards) {
  const float step = isBackwards ? -2.0f : 1.0f;
  const float p = Progress + step * m_speed * dt;
  const float clamped = MathExtensions::Clamp(p, 0.0f, 1.0f);
  Cur = Min + (Max - Min) * clamped;
  Progress = clamped;
  return p > 0.0f && p <= 1.0f;
}

void Waypoint::Reset() {
  Progress = 0.0f;
  Cur = Min;
}

}  // namespace vantrel
