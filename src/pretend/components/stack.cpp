/*
 * Lays out children along one axis: a change in their number builds a new stacker with a target
 * position for each, and the following updates move them there.
 */
#include "pretend/components/stack.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/rect_transform.h"
#include "foundation/ui_rect_extensions.h"

namespace vantrel::pretend {

CStacker::CStacker(const std::vector<engine::RectTransform*>& rects, engine::Vec2 startPos, int axis,
                   int direction, float spacing, float time) {
  // Returning here leaves m_units empty, so Arrange has nothing to move.
  if (axis != 0 && axis != 1) {
    engine::Log::Error("Invalid Vector2 index!");
    return;
  }
  m_units.reserve(rects.size());
  engine::Vec2 pos = startPos;
  for (engine::RectTransform* r : rects) {
    if (!r) continue;
    m_units.emplace_back(r, pos, time);
    const engine::Vec2 size = UiRectExtensions::Size(*r);
    // With direction -1, spacing 10 and sizes 100 and 50 from start 0, the second item goes to -90
    // and a third to -130.
    const float step = (axis == 0 ? size.x : size.y) * static_cast<float>(direction) + spacing;
    (axis == 0 ? pos.x : pos.y) += step;
  }
}

void CStacker::Arrange(float dt) {
  for (CAllignable& unit : m_units) unit.Arrange(dt);
}

PtdStackable::PtdStackable() = default;
PtdStackable::~PtdStackable() = default;

void PtdStackable::Reflect(engine::Fields& f) {
  f.Field("m_axis", m_axis);
  f.Field("m_direction", m_direction);
  f.Field("m_spacing", m_spacing);
  f.Field("m_startPos", m_startPos);
  f.Field("m_duration", m_duration);
}

void PtdStackable::UpdateComponent(float dt) {
  const int count = static_cast<int>(node()->ChildCount());
  if (count == m_childCount) {
    if (m_stacker) m_stacker->Arrange(dt);
    return;
  }
  // Stored before the empty case returns, so that children added later count as a change and get a
  // new stack.
  m_childCount = count;
  if (count == 0) {
    m_stacker.reset();
    return;
  }
  CollectChildRects(*node(), m_scratch);
  m_stacker = std::make_unique<CStacker>(m_scratch, m_startPos, static_cast<int>(m_axis), m_direction,
                                         m_spacing, m_duration);
}

}  // namespace vantrel::pretend
