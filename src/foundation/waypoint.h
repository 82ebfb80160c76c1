#pragma once
// One straight segment walked by progress: 0 at Min, 1 at Max. Walking back goes at twice the forward
// speed, so things return to their start quicker than they left it.

#include "engine/math.h"

namespace vantrel {

class Waypoint {
 public:
  float m_speed = 1.0f;  // progress per second (1: the whole segment in one second)
  engine::Vec2 Cur;      // current point; the zero vector until the first Moving or Reset
  engine::Vec2 Min;      // start point
  engine::Vec2 Max;      // end point
  float Progress = 0.0f;

  Waypoint() = default;
  Waypoint(engine::Vec2 start, engine::Vec2 end, float speed) : m_speed(speed), Min(start), Max(end) {}

  engine::Vec2 Mid() const { return (Min + Max) * 0.5f; }

  // Advances by m_speed * dt (backwards: -2 * m_speed * dt) and puts Cur on the clamped progress. True
  // while the unclamped progress is in (0, 1]; the call that carries it past either end leaves Cur exactly
  // on that end and returns false.
  bool Moving(float dt, bool isBackwards);
  void Reset();
};

}  // namespace vantrel
