#pragma once
// Counting components. PtdCounter adds up event-driven deltas and sends its maximum event on every
// delta that leaves the count at or above the maximum. PtdCounterTween plays the next of a list of
// named tweens on each event, wrapping round. Both counts live for one scene visit.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/fields.h"
#include "pretend/core/event_records.h"
#include "pretend/core/ptd_component_active.h"

namespace vantrel::pretend {

// A filter that adds m_delta to the count, after resetting it to 0 when m_resetFirst.
class CounterDeltaEv : public BaseReceiverEv {
 public:
  bool m_resetFirst = false;
  int32_t m_delta = 0;

  void Reflect(engine::Fields& f) override;
};

// A filter that sets the maximum (the count is not compared until the next delta).
class CounterMaxEv : public BaseReceiverEv {
 public:
  int32_t m_max = 0;

  void Reflect(engine::Fields& f) override;
};

// A filter that plays the next tween of a PtdCounterTween.
class CounterTweenEv : public BaseReceiverEv {};

class PtdCounter : public PtdComponentActive {
  QF_BEHAVIOUR(PtdCounter)

 public:
  void Reflect(engine::Fields& f) override;
  void InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) override;
  int Count() const { return m_cur; }

  // Authored.
  std::vector<CounterDeltaEv> m_deltaEvs;
  std::vector<CounterMaxEv> m_maxEvs;
  bool m_hasMaxEv = false;
  int32_t m_maxCounter = 0;
  BaseSenderEv m_onExceedMaxEv;

 protected:
  bool ReactToEvent(const BaseSenderEv& ev, EventScope scope) override;

 private:
  int m_cur = 0;
};

class PtdCounterTween : public PtdComponentActive {
  QF_BEHAVIOUR(PtdCounterTween)

 public:
  void Reflect(engine::Fields& f) override;
  void InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) override;

  // Authored.
  std::vector<CounterTweenEv> m_tweenEvs;
  std::vector<std::string> m_tweenIds;  // at least one

 protected:
  bool ReactToEvent(const BaseSenderEv& ev, EventScope scope) override;

 private:
  size_t m_cur = 0;
};

}  // namespace vantrel::pretend
