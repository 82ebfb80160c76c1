/*
 * Measures each frame how far the water falls from this node to the nearest active surface under
 * it, and fits the column, fill and splash nodes to that length. The nodes are touched only when
 * the length has changed.
 */
#include "game/care/bath_spray_reach.h"

#include <algorithm>

#include "engine/node.h"
#include "engine/rect_transform.h"
#include "game/care/screen_box.h"

namespace quenfold {

void BathSprayReach::Reflect(engine::Fields& f) {
  f.Field("m_column", m_column);
  f.Field("m_fill", m_fill);
  f.Field("m_splash", m_splash);
  f.Field("m_surfaces", m_surfaces);
  f.Field("m_maxLength", m_maxLength);
}

float BathSprayReach::ComputeLength() const {
  const engine::Vec2 nozzle = rect().WorldPosition();
  const float unitsPerPixel = [this] {
    const float scale = rect().WorldScale().y;
    // Turns world distances into this node's units: at scale 2, a fall of 200 becomes 100.
    return scale > 0.0f ? 1.0f / scale : 1.0f;
  }();
  float length = m_maxLength;
  for (const engine::NodeRef& surface : m_surfaces) {
    const engine::Node* s = surface.get();
    if (!s || !s->ActiveInHierarchy()) continue;
    const ScreenBox box = ScreenBox::Of(s->rect());
    if (!box.ContainsX(nozzle.x) || box.lo.y > nozzle.y) continue;  // beside it, or above the nozzle
    // Inside a surface (under the water) the fall is nothing.
    const float top = std::min(box.hi.y, nozzle.y);
    length = std::min(length, (nozzle.y - top) * unitsPerPixel);
  }
  return std::max(length, 0.0f);
}

void BathSprayReach::Update(float) {
  const float length = ComputeLength();
  // m_length starts at -1 and a computed length is at least 0, so the first update always lays the
  // nodes out.
  if (length == m_length) return;
  m_length = length;
  if (engine::Node* column = m_column.get()) {
    engine::RectTransform& r = column->rect();
    r.SetSize({r.Width(), length});
    // Half the length down keeps the top of a centred column at the nozzle: length 200 spans 0 to
    // -200.
    r.anchoredPosition.y = -length / 2.0f;
  }
  for (const engine::NodeRef& fill : m_fill) {
    if (engine::Node* n = fill.get()) n->rect().SetSize({n->rect().Width(), length});
  }
  if (engine::Node* splash = m_splash.get()) splash->rect().anchoredPosition.y = -length;
}

}  // namespace quenfold
