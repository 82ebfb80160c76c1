/*
 * Turns screen size and density into pixels per millimetre, preferring the reported density.
 */
#include "engine/physical_screen.h"

#include <algorithm>

namespace engine {

float PixelsPerMillimetre(Vec2 screenPixels, float displayDpi) {
  if (displayDpi > 0.0f) return displayDpi / kMillimetresPerInch;
  const float referenceShortMm = std::min(ReferencePhone::kPixels.x, ReferencePhone::kPixels.y) /
                                 ReferencePhone::kPixelsPerInch * kMillimetresPerInch;
  const float shortPixels = std::min(screenPixels.x, screenPixels.y);
  if (shortPixels <= 0.0f) return ReferencePhone::kPixelsPerInch / kMillimetresPerInch;
  // A 540 x 960 window: 540 / 69.27 mm is about 7.8 pixels per millimetre.
  return shortPixels / referenceShortMm;
}

}  // namespace engine
