/*
 * Sizes an image from another image's rectangle, with a lower limit for each side.
 */
#include "pretend/components/resizeable_image.h"

#include <algorithm>

#include "engine/behaviour.h"
#include "engine/rect_transform.h"
#include "engine/ui_elements.h"
#include "foundation/ui_rect_extensions.h"
#include "pretend/core/constants.h"

namespace vantrel::pretend {

void ResizeableImage::Reflect(engine::Fields& f) {
  f.Field("m_reference", m_reference);
  f.Field("m_target", m_target);
}

void ResizeableImage::Resize() {
  if (!m_reference || !m_target || !m_reference.get() || !m_target.get()) return;
  const engine::Vec2 size = m_reference->rect().RectSize();
  // The sides are raised independently, so proportions may change. The size comes from the
  // reference, so with two separate images a repeated call gives the same result.
  const engine::Vec2 area{std::max(size.x, Constants::TapAreaThreshold.x),
                          std::max(size.y, Constants::TapAreaThreshold.y)};
  UiRectExtensions::SetSize(m_target->rect(), area);
}

}  // namespace vantrel::pretend
