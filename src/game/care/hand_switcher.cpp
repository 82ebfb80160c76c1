/*
 * Shows and hides four hand nodes, a back and a front one for each side, as events ask. An event
 * is matched against the reset filters and then the switch filters, and the first match sets all
 * four hands at once.
 */
#include "game/care/hand_switcher.h"

#include "engine/node.h"

namespace quenfold {

using vantrel::pretend::PtdComponentActive;

namespace {
// A hand left unset in authoring is simply not there.
void ShowHand(const engine::NodeRef& hand, bool shown) {
  if (hand) hand->SetActive(shown);
}
}  // namespace

void HandSwitcher::HandSwitcherEv::Reflect(engine::Fields& f) {
  BaseReceiverEv::Reflect(f);
  f.Field("m_leftBackActive", m_leftBackActive);
  f.Field("m_rightBackActive", m_rightBackActive);
  f.Field("m_leftFrontActive", m_leftFrontActive);
  f.Field("m_rightFrontActive", m_rightFrontActive);
}

void HandSwitcher::Reflect(engine::Fields& f) {
  PtdComponentActive::Reflect(f);
  f.Field("m_handLeftBack", m_handLeftBack);
  f.Field("m_handRightBack", m_handRightBack);
  f.Field("m_handLeftFront", m_handLeftFront);
  f.Field("m_handRightFront", m_handRightFront);
  f.Field("m_eventReset", m_eventReset);
  f.Field("m_eventSwitch", m_eventSwitch);
}

bool HandSwitcher::ReactToEvent(const BaseSenderEv& ev, EventScope scope) {
  // Resets come first, so an event that matches both lists resets the hands. Within a list the
  // earlier entry wins and later ones are not looked at.
  for (const BaseReceiverEv& filter : m_eventReset) {
    if (!filter.Matches(ev, scope)) continue;
    ResetHand();
    return true;
  }
  for (const HandSwitcherEv& filter : m_eventSwitch) {
    if (!filter.Matches(ev, scope)) continue;
    SwitchHand(filter);
    return true;
  }
  return false;
}

// The resting pose: both back hands shown, both front hands hidden.
void HandSwitcher::ResetHand() {
  ShowHand(m_handLeftBack, true);
  ShowHand(m_handRightBack, true);
  ShowHand(m_handLeftFront, false);
  ShowHand(m_handRightFront, false);
}

// Sets every hand, not just those that differ, so the result does not depend on the pose before
// it.
void HandSwitcher::SwitchHand(const HandSwitcherEv& switcher) {
  ShowHand(m_handLeftBack, switcher.m_leftBackActive);
  ShowHand(m_handRightBack, switcher.m_rightBackActive);
  ShowHand(m_handLeftFront, switcher.m_leftFrontActive);
  ShowHand(m_handRightFront, switcher.m_rightFrontActive);
}

}  // namespace quenfold
