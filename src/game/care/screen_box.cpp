/*
 * Grows the box from the first corner, not from zero, so the origin is not drawn into the bounds
 * of a distant rect.
 */
#include "game/care/screen_box.h"

#include <algorithm>

#include "engine/rect_transform.h"

namespace quenfold {

ScreenBox ScreenBox::Of(const engine::RectTransform& rect) {
  const auto corners = rect.WorldCorners();
  ScreenBox box{corners[0], corners[0]};
  for (const engine::Vec2& c : corners) {
    box.lo = {std::min(box.lo.x, c.x), std::min(box.lo.y, c.y)};
    box.hi = {std::max(box.hi.x, c.x), std::max(box.hi.y, c.y)};
  }
  return box;
}

}  // namespace quenfold
