#include "engine/kiosk_exit_hold.h"

#include <algorithm>

namespace engine {

bool KioskExitHold::InCorner(Vec2 pos, Vec2 screenSize) {
  const float side = std::max(kMinCorner, kCornerShare * std::min(screenSize.x, screenSize.y));
  // Screen positions have their origin at the bottom left, y up: the top left corner is high y.
  return pos.x >= 0.0f && pos.x <= side && pos.y <= screenSize.y && pos.y >= screenSize.y - side;
}

bool KioskExitHold::Feed(const InputFrame& frame, Vec2 screenSize, float dt) {
  // The time of this frame counts for a hold that was already going before it.
  if (m_pointer >= 0) m_held += dt;
  for (const PointerSample& p : frame.pointers) {
    if (m_pointer < 0) {
      if (p.phase == PointerPhase::Down && InCorner(p.screenPos, screenSize)) {
        m_pointer = p.pointerId;
        m_held = 0.0f;
        m_fired = false;
      }
      continue;
    }
    if (p.pointerId != m_pointer) continue;
    const bool lifted = p.phase == PointerPhase::Up || p.phase == PointerPhase::Cancel;
    if (lifted || !InCorner(p.screenPos, screenSize)) {
      m_pointer = -1;
      m_held = 0.0f;
    }
  }
  // Summed frame times fall a hair short of whole seconds; a millisecond is no hold shorter.
  if (m_pointer < 0 || m_fired || m_held + 0.001f < kHoldSeconds) return false;
  m_fired = true;
  return true;
}

}  // namespace engine
