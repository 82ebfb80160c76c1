/*
 * Walks a chain of segments by delegating each step to the current Waypoint and copying its
 * position into Cur. m_curIdx is the shared state: Moving advances it, Reset zeroes it, and
 * GetNearestPoint changes it as well as returning a segment.
 */
#include "foundation/pathwayable.h"

#include "engine/log.h"
#include "foundation/math_extensions.h"

namespace vantrel {

CPathwayable::CPathwayable(std::span<const engine::Vec2> points, float speed) {
  if (points.size() < 2) {
    engine::Log::Warning("CPathwayable: a path needs at least two points, got " +
                         std::to_string(points.size()));
    return;
  }
  m_wayPoints.reserve(points.size() - 1);
  for (size_t i = 0; i + 1 < points.size(); ++i) m_wayPoints.emplace_back(points[i], points[i + 1], speed);
}

bool CPathwayable::Moving(float dt, bool isBackwards) {
  if (m_wayPoints.empty()) return false;
  const int last = static_cast<int>(m_wayPoints.size()) - 1;
  // m_curIdx is public, so it is brought into range before it is used as an index.
  m_curIdx = MathExtensions::Clamp(m_curIdx, 0, last);
  Waypoint& segment = m_wayPoints[static_cast<size_t>(m_curIdx)];
  const bool moving = segment.Moving(dt, isBackwards);
  // Copied before the index can change, so the call that ends a segment still reports that
  // segment's position.
  Cur = segment.Cur;
  if (moving) return true;
  if (isBackwards && m_curIdx == 0) return false;
  if (!isBackwards && m_curIdx == last) return false;
  m_curIdx = MathExtensions::Clamp(m_curIdx + (isBackwards ? -1 : 1), 0, last);
  return true;
}

void CPathwayable::Reset() {
  m_curIdx = 0;
  for (Waypoint& w : m_wayPoints) w.Reset();
}

Waypoint* CPathwayable::GetNearestPoint(engine::Vec2 curPos) {
  m_curIdx = 0;
  if (m_wayPoints.empty()) return nullptr;
  float best = engine::Vec2::Distance(m_wayPoints[0].Mid(), curPos);
  for (size_t i = 1; i < m_wayPoints.size(); ++i) {
    const float d = engine::Vec2::Distance(m_wayPoints[i].Mid(), curPos);
    if (d < best) {
      best = d;
      m_curIdx = static_cast<int>(i);
    }
  }
  // The pointer refers into m_wayPoints and is valid only while that vector isn't resized or
  // replaced.
  return &m_wayPoints[static_cast<size_t>(m_curIdx)];
}

void CPathwayable::SetProgress(engine::Vec2 curPos) {
  // Must come before the search, because Reset would set the index found there back to 0.
  Reset();
  Waypoint* segment = GetNearestPoint(curPos);
  if (!segment) return;
  const float along = engine::Vec2::Distance(curPos, segment->Min);
  const float length = engine::Vec2::Distance(segment->Max, segment->Min);
  if (length == 0.0f) {
    // A segment whose ends coincide: on the point it has not started, anywhere else it is done.
    segment->Progress = along == 0.0f ? 0.0f : 1.0f;
    return;
  }
  // The distance is straight from Min, not projected onto the segment: with Min (0, 0), Max (10,
  // 0) and curPos (3, 4) it is 5, giving 0.5.
  segment->Progress = MathExtensions::Clamp(along / length, 0.0f, 1.0f);
}

}  // namespace vantrel
