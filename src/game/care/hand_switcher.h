#pragma once
// Which of a character's hand pictures are drawn in front of or behind a held object. The character
// has a left and a right hand behind the object and a left and a right hand in front of it; a reset
// event shows the two back hands and hides the front ones (open hands, nothing held), and each switch
// event shows or hides every one of the four hands by its own flags. Reset filters are tried before
// switch filters; the first match acts.

#include <string_view>
#include <vector>

#include "engine/fields.h"
#include "pretend/core/event_records.h"
#include "pretend/core/ptd_component_active.h"

namespace quenfold {

class HandSwitcher : public vantrel::pretend::PtdComponentActive {
  QF_BEHAVIOUR(HandSwitcher)

 public:
  using BaseReceiverEv = vantrel::pretend::BaseReceiverEv;
  using BaseSenderEv = vantrel::pretend::BaseSenderEv;
  using EventScope = vantrel::pretend::EventScope;

  // A switch filter: on a match each hand is shown when its flag is set and hidden otherwise.
  class HandSwitcherEv : public BaseReceiverEv {
   public:
    bool m_leftBackActive = false;
    bool m_rightBackActive = false;
    bool m_leftFrontActive = false;
    bool m_rightFrontActive = false;

    void Reflect(engine::Fields& f) override;
  };

  void Reflect(engine::Fields& f) override;
  bool ReactToEvent(const BaseSenderEv& ev, EventScope scope) override;

  // Both back hands shown, both front hands hidden.
  void ResetHand();
  void SwitchHand(const HandSwitcherEv& switcher);

  // Authored.
  engine::NodeRef m_handLeftBack;
  engine::NodeRef m_handRightBack;
  engine::NodeRef m_handLeftFront;
  engine::NodeRef m_handRightFront;
  std::vector<BaseReceiverEv> m_eventReset;
  std::vector<HandSwitcherEv> m_eventSwitch;
};

}  // namespace quenfold
