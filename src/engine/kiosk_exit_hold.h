#pragma once
// The way out of kiosk mode: a finger (or the mouse) held still in the top left corner of the screen
// for a few seconds. A child taps, drags and slaps; it rarely keeps one finger pressed into a corner
// that long, while a grown-up who knows about it can. The corner is small and nothing in the game is
// meant to be there, so the hold does not get in the way of play.

#include "engine/backend.h"
#include "engine/math.h"

namespace engine {

class KioskExitHold {
 public:
  static constexpr float kHoldSeconds = 3.0f;
  // The corner square's side: this share of the screen's shorter side, and never less than kMinCorner
  // pixels, so a finger can find it on a small window too.
  static constexpr float kCornerShare = 0.12f;
  static constexpr float kMinCorner = 48.0f;

  // Follows one frame's pointer samples and the time that frame took; true in the frame the hold
  // reaches kHoldSeconds (once per hold: the finger must be lifted before it counts again).
  bool Feed(const InputFrame& frame, Vec2 screenSize, float dt);

  bool holding() const { return m_pointer >= 0; }
  float heldFor() const { return m_held; }

 private:
  static bool InCorner(Vec2 pos, Vec2 screenSize);

  int m_pointer = -1;  // the pointer holding the corner, -1 when none
  float m_held = 0.0f;
  bool m_fired = false;
};

}  // namespace engine
