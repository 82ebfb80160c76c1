/*
 * Tests overlap of centred rectangles by comparing their edges, each found half a size away from
 * the centre.
 */
#include "foundation/rect_ext.h"

namespace vantrel {

bool RectExt::Intersects(const Rect& r1, const Rect& r2) {
  return r1.x - r1.width / 2 <= r2.x + r2.width / 2 && r1.x + r1.width / 2 >= r2.x - r2.width / 2 &&
         r1.y + r1.height / 2 >= r2.y - r2.height / 2 && r1.y - r1.height / 2 <= r2.y + r2.height / 2;
}

}  // namespace vantrel
