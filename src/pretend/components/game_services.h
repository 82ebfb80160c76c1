#pragma once
// Components that connect a scene to the services around the game.
//
// PtdSendAnalyticsEvent: on an event, reports a named analytics event (the filter's name, or the
//   received event's id when the filter names none), or a counted one that the analytics system turns
//   into milestone events.
// PtdRateGameCounter: on an event, counts one more opportunity towards the rate-the-game prompt, and
//   sends m_onExceedMaxEv whenever the count is then at or above the prompt's threshold.
// PtdShowRateGame: on an event, asks the rate prompt to show (checking the count or not).
// PtdAdsRewarded: rewards tied to rewarded advertisements. The game runs no advertisements, so when
//   the game starts every filter's reward event is sent, in order: every reward is granted without an
//   advertisement. A request on an event is then answered at once, as if the advertisement had been
//   watched.

#include <string>
#include <vector>

#include "pretend/core/event_records.h"
#include "pretend/core/ptd_component_active.h"

namespace vantrel::pretend {

class IAnalyticsEvents;
class IRateGamePrompt;
class PtdSystem;

class AnalyticsEv : public BaseReceiverEv {
 public:
  std::string m_evName;
  bool m_isCounterEv = false;

  void Reflect(engine::Fields& f) override;
};

class PtdSendAnalyticsEvent : public PtdComponentActive {
  QF_BEHAVIOUR(PtdSendAnalyticsEvent)

 public:
  void Reflect(engine::Fields& f) override;
  void InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) override;
  bool ReactToEvent(const BaseSenderEv& ev, EventScope scope) override;

  // Authored.
  std::vector<AnalyticsEv> m_sendEvs;

 private:
  IAnalyticsEvents* m_analytics = nullptr;
};

class PtdRateGameCounter : public PtdComponentActive {
  QF_BEHAVIOUR(PtdRateGameCounter)

 public:
  void Reflect(engine::Fields& f) override;
  void InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) override;
  bool ReactToEvent(const BaseSenderEv& ev, EventScope scope) override;

  // Authored.
  std::vector<BaseReceiverEv> m_onAddCount;
  BaseSenderEv m_onExceedMaxEv;

 private:
  IRateGamePrompt* m_rateGame = nullptr;
};

class PtdShowRateGame : public PtdComponentActive {
  QF_BEHAVIOUR(PtdShowRateGame)

 public:
  void Reflect(engine::Fields& f) override;
  void InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) override;
  bool ReactToEvent(const BaseSenderEv& ev, EventScope scope) override;

  // Authored.
  std::vector<BaseReceiverEv> m_shouldShowRateGame;
  bool m_isCheckCounter = false;

 private:
  IRateGamePrompt* m_rateGame = nullptr;
};

// The listener of a rewarded advertisement: called once the reward is earned.
class IRewardAdListener {
 public:
  virtual ~IRewardAdListener() = default;
  virtual void OnRewarded() = 0;
};

class AdsRewardedEv : public BaseReceiverEv {
 public:
  BaseSenderEv m_onRewardedEv;

  void Reflect(engine::Fields& f) override;
};

class PtdAdsRewarded : public PtdComponentActive, public IRewardAdListener {
  QF_BEHAVIOUR(PtdAdsRewarded)

 public:
  void Reflect(engine::Fields& f) override;
  void InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) override;
  void OnStartGame() override;
  bool ReactToEvent(const BaseSenderEv& ev, EventScope scope) override;
  void OnRewarded() override;

  // Authored.
  std::vector<AdsRewardedEv> m_shouldWatchEvs;

 private:
  const PtdSystem* m_system = nullptr;
  BaseSenderEv m_onRewardedEv;  // the reward of the last request
};

}  // namespace vantrel::pretend
