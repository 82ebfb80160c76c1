#include "ui/ui_parallax.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/rect_transform.h"
#include "foundation/vector2_ext.h"

namespace vantrel {

void UIParallax::Reflect(engine::Fields& f) {
  f.Field("m_reference", m_reference);
  f.Field("m_offset", m_offset);
}

void UIParallax::Start() {
  m_uiRect = &rect();
  if (!m_reference)
    engine::Log::Error("UIParallax on " + node()->Path() + ": no m_reference; it will not follow");
}

bool UIParallax::HeadingFor(engine::Vec2 target) const {
  return m_lerper && m_lerper->m_timer && Vector2Ext::IsEqual(m_lerper->m_end, target);
}

void UIParallax::Update(float dt) {
  if (!m_uiRect || !m_reference) return;
  const engine::Vec2 target = m_reference->rect().anchoredPosition + m_offset;
  const engine::Vec2 own = m_uiRect->anchoredPosition;
  // A new catch-up starts when the element is more than a unit away from a target that the running
  // catch-up is not already heading for. Restarting towards the same target every frame would turn
  // the 0.08-second catch-up into a slow exponential approach (a fifth of the gap per frame at 60
  // frames per second); a reference that keeps moving still restarts it every frame, so the element
  // trails a dragged reference closely.
  if (engine::Vec2::Distance(own, target) > 1.0f && !HeadingFor(target))
    m_lerper.emplace(own, target, kCatchUpDuration);
  if (!m_lerper) return;
  engine::Vec2 cur;
  if (m_lerper->IsLerping(dt, cur)) {
    m_uiRect->anchoredPosition = cur;
  } else {
    m_lerper.reset();
  }
}

}  // namespace vantrel
