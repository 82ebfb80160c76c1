#pragma once
// How large the screen is in the hand: the conversion from screen pixels to millimetres that touch
// targets are sized by.
//
// On a phone or tablet the display reports its density. A desktop window, or a headless run, has no
// meaningful one (a monitor's density says nothing about a child's finger on a phone), so its screen
// is taken to be the reference phone's, whatever its pixel size: the short side of the screen spans
// the reference phone's short side.
//
// The reference phone is a 6.5-inch 1080 x 2340 screen at 396 pixels per inch (69 x 150 mm), the
// class of inexpensive Android phone most often handed to a small child. The 640 x 1136 canvas was
// drawn for a 4-inch phone; held to that smaller screen every target would have to be a third wider
// again, while the phones children actually get are this size or larger (tablets are far larger).

#include "engine/math.h"

namespace engine {

struct ReferencePhone {
  static constexpr Vec2 kPixels{1080.0f, 2340.0f};
  static constexpr float kPixelsPerInch = 396.0f;
};

inline constexpr float kMillimetresPerInch = 25.4f;

// The smallest side of a touch target, and the margin at the bottom edge where a resting wrist lies.
inline constexpr float kMinimumTouchTargetMm = 15.0f;
inline constexpr float kTargetGapMm = 3.0f;
inline constexpr float kRestingWristBandMm = 12.0f;

// Screen pixels per millimetre for a screen of `screenPixels`; `displayDpi` is the density the
// display reports (0 or less: none, the reference phone is assumed).
float PixelsPerMillimetre(Vec2 screenPixels, float displayDpi);

}  // namespace engine
