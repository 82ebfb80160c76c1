#pragma once
// The countdown that ends a shop visit. The start filter starts the countdown afresh (so a start
// filter that matches the child's every touch makes it an idle countdown); the stop filter cancels
// it; when it runs out the start filter's m_onTimerDoneEv goes out, once. The countdown runs whether
// or not the component is switched on.

#include <cstdint>
#include <optional>

#include "engine/fields.h"
#include "foundation/timer.h"
#include "pretend/core/component_interfaces.h"
#include "pretend/core/event_records.h"
#include "pretend/core/ptd_component_active.h"

namespace quenfold {

class ShopTimerEndGame : public vantrel::pretend::PtdComponentActive,
                         public vantrel::pretend::IUpdateableComponent {
  QF_BEHAVIOUR(ShopTimerEndGame)

 public:
  using BaseReceiverEv = vantrel::pretend::BaseReceiverEv;
  using BaseSenderEv = vantrel::pretend::BaseSenderEv;
  using EventScope = vantrel::pretend::EventScope;

  class TimerStartEv : public BaseReceiverEv {
   public:
    BaseSenderEv m_onTimerDoneEv;
    int32_t countdown = 0;                  // seconds
    std::optional<vantrel::Timer> m_timer;  // running countdown, none when idle
    void Reflect(engine::Fields& f) override;
  };

  void Reflect(engine::Fields& f) override;
  bool ReactToEvent(const BaseSenderEv& ev, EventScope scope) override;
  void UpdateComponent(float dt) override;

  bool IsCounting() const { return m_timerStartEv.m_timer.has_value(); }
  // Seconds left, 0 when idle.
  float TimeLeft() const;

  // Authored.
  TimerStartEv m_timerStartEv;
  BaseReceiverEv m_timerStopEv;
};

}  // namespace quenfold
