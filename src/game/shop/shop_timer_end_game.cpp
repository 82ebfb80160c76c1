/*
 * Runs a single optional countdown: events create or drop the timer, and the frame update advances
 * it and broadcasts when it ends.
 */
#include "game/shop/shop_timer_end_game.h"

namespace quenfold {

using vantrel::pretend::PtdComponentActive;

void ShopTimerEndGame::TimerStartEv::Reflect(engine::Fields& f) {
  BaseReceiverEv::Reflect(f);
  // m_timer is left out of the fields because it is run-time state, not authored.
  f.Field("m_onTimerDoneEv", m_onTimerDoneEv);
  f.Field("countdown", countdown);
}

void ShopTimerEndGame::Reflect(engine::Fields& f) {
  PtdComponentActive::Reflect(f);
  f.Field("m_timerStartEv", m_timerStartEv);
  f.Field("m_timerStopEv", m_timerStopEv);
}

bool ShopTimerEndGame::ReactToEvent(const BaseSenderEv& ev, EventScope scope) {
  if (m_timerStartEv.Matches(ev, scope)) {
    // emplace replaces a timer already running, so a countdown of 10 started again with 3 left
    // goes back to 10.
    m_timerStartEv.m_timer.emplace(static_cast<int>(m_timerStartEv.countdown));
    return true;
  }
  // Reached only when the start filter did not match, so an event matching both restarts the
  // countdown.
  if (m_timerStopEv.Matches(ev, scope)) {
    m_timerStartEv.m_timer.reset();
    return true;
  }
  return false;
}

void ShopTimerEndGame::UpdateComponent(float dt) {
  std::optional<vantrel::Timer>& timer = m_timerStartEv.m_timer;
  if (!timer || timer->UpdateTimer(dt)) return;
  // Dropped before the event goes out: a reaction that starts the countdown again is kept.
  timer.reset();
  BroadcastEvent(m_timerStartEv.m_onTimerDoneEv);
}

float ShopTimerEndGame::TimeLeft() const {
  const std::optional<vantrel::Timer>& timer = m_timerStartEv.m_timer;
  return timer ? timer->GetDeltaTime() : 0.0f;
}

}  // namespace quenfold
