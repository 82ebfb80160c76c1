/*
 * Turns spraying plus overlap with the body into a pair of start and stop events. Incoming events
 * switch the spraying state, the frame update tests the overlap while it is on, and both report
 * through SetRinsing.
 */
#include "game/care/bath_spray_rinse.h"

#include "engine/node.h"
#include "game/care/screen_box.h"

namespace quenfold {

using vantrel::pretend::PtdComponentActive;

void BathSprayRinse::Reflect(engine::Fields& f) {
  PtdComponentActive::Reflect(f);
  f.Field("m_onSprayStart", m_onSprayStart);
  f.Field("m_onSprayStop", m_onSprayStop);
  f.Field("m_sprayArea", m_sprayArea);
  f.Field("m_body", m_body);
  f.Field("m_rinseStartEv", m_rinseStartEv);
  f.Field("m_rinseStopEv", m_rinseStopEv);
}

bool BathSprayRinse::ReactToEvent(const BaseSenderEv& ev, EventScope scope) {
  if (m_onSprayStart.Matches(ev, scope)) {
    m_isSpraying = true;
    return true;
  }
  if (m_onSprayStop.Matches(ev, scope)) {
    m_isSpraying = false;
    // The frame update does nothing once spraying is off, so a running rinse has to be ended here.
    SetRinsing(false);
    return true;
  }
  return false;
}

void BathSprayRinse::UpdateComponent(float) {
  if (!IsActive() || !m_isSpraying) return;
  const engine::Node* spray = m_sprayArea.get();
  const engine::Node* body = m_body.get();
  // A missing node or a hidden body counts as no overlap, which also ends a running rinse.
  const bool onBody = spray && body && body->ActiveInHierarchy() &&
                      ScreenBox::Of(spray->rect()).Overlaps(ScreenBox::Of(body->rect()));
  SetRinsing(onBody);
}

void BathSprayRinse::SetRinsing(bool rinsing) {
  // Called every frame while spraying; this check lets through only changes, so starts and stops
  // alternate.
  if (rinsing == m_isRinsing) return;
  m_isRinsing = rinsing;
  BroadcastEvent(rinsing ? m_rinseStartEv : m_rinseStopEv);
}

}  // namespace quenfold
