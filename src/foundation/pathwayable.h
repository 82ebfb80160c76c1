#pragma once
// A polyline walked one segment at a time, forwards or back. Each segment is a Waypoint; the path's Cur
// follows the segment being walked.

#include <span>
#include <vector>

#include "engine/math.h"
#include "foundation/waypoint.h"

namespace vantrel {

class CPathwayable {
 public:
  std::vector<Waypoint> m_wayPoints;
  int m_curIdx = 0;
  engine::Vec2 Cur;

  CPathwayable() = default;
  // n - 1 segments from n points, all at `speed`. Fewer than two points make an empty path (logged), which
  // never moves.
  CPathwayable(std::span<const engine::Vec2> points, float speed);

  // Walks the current segment; when it ends, steps to the neighbouring segment in the walking direction
  // (which starts moving on the next call; no leftover time is carried). False once the end of the path in
  // the walking direction is reached.
  bool Moving(float dt, bool isBackwards);
  // Back to the first segment with every segment rewound; the path's own Cur is left as it was.
  void Reset();
  // The segment whose midpoint is nearest `curPos` (ties to the lower index), made current; null for an
  // empty path.
  Waypoint* GetNearestPoint(engine::Vec2 curPos);
  // Rewinds, then places the walk on the nearest segment at the fraction of its length that `curPos` lies
  // from its start (clamped to [0, 1]). Cur is not moved until the next Moving.
  void SetProgress(engine::Vec2 curPos);
};

}  // namespace vantrel
