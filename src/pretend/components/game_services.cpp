/*
 * Turns scene events into calls on engine-wide services: analytics, the rate-the-game prompt and
 * rewards. Each component looks its service up in InitComponent and keeps the raw pointer, then
 * ReactToEvent walks the authored filters and acts on the first match. A service that was not
 * found leaves the pointer null, and the event is still matched. The reward component also acts
 * without an event, when the game starts.
 */
#include "pretend/components/game_services.h"

#include "core/vantrel_engine.h"
#include "pretend/core/analytics_events.h"
#include "pretend/core/ptd_system.h"
#include "pretend/core/rate_game_prompt.h"

namespace vantrel::pretend {

namespace {

// Gives null when there is no engine instance, so callers keep the result and test it before use.
template <class T>
T* FindSystem() {
  const VantrelEngine* gameEngine = VantrelEngine::Instance();
  return gameEngine ? gameEngine->GetSystem<T>() : nullptr;
}

}  // namespace

// --- PtdSendAnalyticsEvent --------------------------------------------------------------------------

void AnalyticsEv::Reflect(engine::Fields& f) {
  BaseReceiverEv::Reflect(f);
  f.Field("m_evName", m_evName);
  f.Field("m_isCounterEv", m_isCounterEv);
}

void PtdSendAnalyticsEvent::Reflect(engine::Fields& f) {
  PtdComponentActive::Reflect(f);
  f.Field("m_sendEvs", m_sendEvs);
}

void PtdSendAnalyticsEvent::InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  m_analytics = FindSystem<IAnalyticsEvents>();
}

bool PtdSendAnalyticsEvent::ReactToEvent(const BaseSenderEv& ev, EventScope scope) {
  for (const AnalyticsEv& filter : m_sendEvs) {
    if (!filter.Matches(ev, scope)) continue;
    if (m_analytics) {
      // An empty m_evName falls back to the id of the received event: a filter without a name that
      // matches "door_open" reports "door_open". This lets one broad filter report several events
      // under their own ids.
      const std::string& name = filter.m_evName.empty() ? ev.m_eventId : filter.m_evName;
      if (filter.m_isCounterEv)
        m_analytics->CheckEventCounter(name);
      else
        m_analytics->SendEvent(name);
    }
    // Returned even when there is no analytics system, so the result tells whether a filter
    // matched, not whether anything was sent.
    return true;
  }
  return false;
}

// --- PtdRateGameCounter -----------------------------------------------------------------------------

void PtdRateGameCounter::Reflect(engine::Fields& f) {
  PtdComponentActive::Reflect(f);
  f.Field("m_onAddCount", m_onAddCount);
  f.Field("m_onExceedMaxEv", m_onExceedMaxEv);
}

void PtdRateGameCounter::InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  m_rateGame = FindSystem<IRateGamePrompt>();
}

bool PtdRateGameCounter::ReactToEvent(const BaseSenderEv& ev, EventScope scope) {
  for (const BaseReceiverEv& filter : m_onAddCount) {
    if (!filter.Matches(ev, scope)) continue;
    if (m_rateGame) {
      // Counting comes before the test, so the opportunity that reaches the threshold sends the
      // event itself. The count is not reset here, so later matches send it again for as long as
      // the prompt reports it exceeded.
      m_rateGame->AddCount();
      if (m_rateGame->IsExceedCounter()) BroadcastEvent(m_onExceedMaxEv);
    }
    return true;
  }
  return false;
}

// --- PtdShowRateGame --------------------------------------------------------------------------------

void PtdShowRateGame::Reflect(engine::Fields& f) {
  PtdComponentActive::Reflect(f);
  f.Field("m_shouldShowRateGame", m_shouldShowRateGame);
  f.Field("m_isCheckCounter", m_isCheckCounter);
}

void PtdShowRateGame::InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  m_rateGame = FindSystem<IRateGamePrompt>();
}

bool PtdShowRateGame::ReactToEvent(const BaseSenderEv& ev, EventScope scope) {
  for (const BaseReceiverEv& filter : m_shouldShowRateGame) {
    if (!filter.Matches(ev, scope)) continue;
    // The flag is passed on as authored; whether the prompt then appears is decided by the rate
    // prompt, not here.
    if (m_rateGame) m_rateGame->Show(m_isCheckCounter);
    return true;
  }
  return false;
}

// --- PtdAdsRewarded ---------------------------------------------------------------------------------

void AdsRewardedEv::Reflect(engine::Fields& f) {
  BaseReceiverEv::Reflect(f);
  f.Field("m_onRewardedEv", m_onRewardedEv);
}

void PtdAdsRewarded::Reflect(engine::Fields& f) {
  PtdComponentActive::Reflect(f);
  f.Field("m_shouldWatchEvs", m_shouldWatchEvs);
}

void PtdAdsRewarded::InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  m_system = FindSystem<PtdSystem>();
}

void PtdAdsRewarded::OnStartGame() {
  PtdComponentActive::OnStartGame();
  // Rewards are held back only when the system exists and says that advertisements should show.
  // Without a system they are granted, so missing services do not lock content.
  if (m_system && m_system->ShouldShowAds()) return;
  // Goes through every filter without matching any event, and leaves m_onRewardedEv untouched
  // because that field belongs to requests.
  for (const AdsRewardedEv& filter : m_shouldWatchEvs) BroadcastEvent(filter.m_onRewardedEv);
}

bool PtdAdsRewarded::ReactToEvent(const BaseSenderEv& ev, EventScope scope) {
  for (const AdsRewardedEv& filter : m_shouldWatchEvs) {
    if (!filter.Matches(ev, scope)) continue;
    // Stored before the call because OnRewarded takes no argument and broadcasts whatever this
    // field holds; the other order would send the reward of the previous request.
    m_onRewardedEv = filter.m_onRewardedEv;
    // No advertisement network runs, so there is nothing to watch: the reward is earned at once.
    OnRewarded();
    return true;
  }
  return false;
}

void PtdAdsRewarded::OnRewarded() {
  BroadcastEvent(m_onRewardedEv);
}

}  // namespace vantrel::pretend
