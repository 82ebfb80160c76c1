/*
 * Moves the children of one node along a shared list of points. UpdateComponent compares the child
 * count with the last one seen; a change rebuilds one MovableUnit per child, and otherwise each
 * unit advances its own pathway and writes the result to its child's anchored position. The units
 * keep their progress apart, so children on the same path can be at different places.
 */
#include "pretend/components/movable.h"

#include <span>

#include "engine/log.h"
#include "engine/node.h"
#include "engine/rect_transform.h"

namespace vantrel::pretend {

// --- MovableUnit ------------------------------------------------------------------------------------

MovableUnit::MovableUnit(engine::Node* child, const std::vector<engine::Vec2>& points, float speed,
                         bool shouldLoop)
    : m_child(child), m_pathway(std::span<const engine::Vec2>(points), speed), m_shouldLoop(shouldLoop) {
  if (child) m_pathway.SetProgress(child->rect().anchoredPosition);
}

void MovableUnit::Move(float dt) {
  engine::Node* child = m_child.get();
  if (!child) return;
  // A false result means the path has run out: the child's position is left alone this frame, and
  // Reset prepares a looping walk for the next call.
  if (m_pathway.Moving(dt, false))
    child->rect().anchoredPosition = m_pathway.Cur;
  else if (m_shouldLoop)
    m_pathway.Reset();
}

// --- PtdMovable -------------------------------------------------------------------------------------

void PtdMovable::Reflect(engine::Fields& f) {
  PtdComponentActive::Reflect(f);
  f.Field("m_points", m_points);
  f.Field("m_speed", m_speed);
  f.Field("m_shouldLoop", m_shouldLoop);
}

void PtdMovable::InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  if (m_points.size() < 2)
    engine::Log::Warning("PtdMovable on " + node()->Path() + " has " + std::to_string(m_points.size()) +
                         " points; a path needs two, so nothing moves");
  // Forgetting the count as well makes the next update build fresh units, even when the number of
  // children is the same.
  m_children.clear();
  m_childCount = -1;
}

void PtdMovable::UpdateComponent(float dt) {
  if (!IsActive() || m_points.size() < 2) return;
  const engine::Node* self = node();
  const long count = static_cast<long>(self->ChildCount());
  if (count != m_childCount) {
    // Rebuilt only when the children change, never in the steady state.
    m_childCount = count;
    m_children.clear();
    m_children.reserve(self->ChildCount());
    for (const auto& child : self->children())
      m_children.emplace_back(child.get(), m_points, m_speed, m_shouldLoop);
    // The frame that builds the units moves nothing.
    return;
  }
  for (MovableUnit& unit : m_children) unit.Move(dt);
}

}  // namespace vantrel::pretend
