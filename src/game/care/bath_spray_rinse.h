#pragma once
// Rinsing where the water falls. Between m_onSprayStart and m_onSprayStop (the shower turned on and
// off) the spray area is compared every frame with the body's area, on screen: when the spray comes
// onto the body m_rinseStartEv is sent, when it leaves the body (or the water stops while on it)
// m_rinseStopEv. So a shower left on its hook or held over the soap dish rinses nothing.

#include <string_view>

#include "engine/fields.h"
#include "pretend/core/component_interfaces.h"
#include "pretend/core/event_records.h"
#include "pretend/core/ptd_component_active.h"

namespace quenfold {

class BathSprayRinse : public vantrel::pretend::PtdComponentActive,
                       public vantrel::pretend::IUpdateableComponent {
  QF_BEHAVIOUR(BathSprayRinse)

 public:
  using BaseReceiverEv = vantrel::pretend::BaseReceiverEv;
  using BaseSenderEv = vantrel::pretend::BaseSenderEv;
  using EventScope = vantrel::pretend::EventScope;

  void Reflect(engine::Fields& f) override;
  bool ReactToEvent(const BaseSenderEv& ev, EventScope scope) override;
  void UpdateComponent(float dt) override;

  bool IsSpraying() const { return m_isSpraying; }
  bool IsRinsing() const { return m_isRinsing; }

  // Authored.
  BaseReceiverEv m_onSprayStart;
  BaseReceiverEv m_onSprayStop;
  engine::NodeRef m_sprayArea;  // where the water falls
  engine::NodeRef m_body;       // what it rinses
  BaseSenderEv m_rinseStartEv;
  BaseSenderEv m_rinseStopEv;

 private:
  void SetRinsing(bool rinsing);

  bool m_isSpraying = false;
  bool m_isRinsing = false;
};

}  // namespace quenfold
