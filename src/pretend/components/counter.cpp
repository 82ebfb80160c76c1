/*
 * Counts matching events in two ways: as a running total checked against a maximum, and as a
 * position in a list of tween ids. In both components ReactToEvent walks the authored filters in
 * order, acts on the first match and returns true; false means that none matched. InitComponent
 * sets each count back to zero.
 */
#include "pretend/components/counter.h"

#include <algorithm>
#include <limits>

#include "engine/log.h"
#include "engine/node.h"
#include "pretend/core/ptd_object.h"
#include "tween/tween_chainer.h"

namespace vantrel::pretend {

void CounterDeltaEv::Reflect(engine::Fields& f) {
  BaseReceiverEv::Reflect(f);
  f.Field("m_resetFirst", m_resetFirst);
  f.Field("m_delta", m_delta);
}

void CounterMaxEv::Reflect(engine::Fields& f) {
  BaseReceiverEv::Reflect(f);
  f.Field("m_max", m_max);
}

void PtdCounter::Reflect(engine::Fields& f) {
  PtdComponentActive::Reflect(f);
  f.Field("m_deltaEvs", m_deltaEvs);
  f.Field("m_maxEvs", m_maxEvs);
  f.Field("m_hasMaxEv", m_hasMaxEv);
  f.Field("m_maxCounter", m_maxCounter);
  f.Field("m_onExceedMaxEv", m_onExceedMaxEv);
}

void PtdCounter::InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  m_cur = 0;
}

bool PtdCounter::ReactToEvent(const BaseSenderEv& ev, EventScope scope) {
  // With a count of 7, a filter whose m_delta is 2 gives 9, or 2 when m_resetFirst is set.
  for (const CounterDeltaEv& filter : m_deltaEvs) {
    if (!filter.Matches(ev, scope)) continue;
    // Saturated rather than wrapped: a child tapping for ever must not turn the count negative.
    const int64_t next = static_cast<int64_t>(filter.m_resetFirst ? 0 : m_cur) + filter.m_delta;
    m_cur = static_cast<int>(
        std::clamp<int64_t>(next, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    // The new count is already stored, so a listener that calls Count() sees the value that
    // reached the maximum.
    if (m_hasMaxEv && m_cur >= m_maxCounter) BroadcastEvent(m_onExceedMaxEv);
    return true;
  }
  // Reached only when no delta filter matched, so one event cannot both count and change the
  // maximum.
  for (const CounterMaxEv& filter : m_maxEvs) {
    if (!filter.Matches(ev, scope)) continue;
    m_maxCounter = filter.m_max;
    return true;
  }
  return false;
}

void PtdCounterTween::Reflect(engine::Fields& f) {
  PtdComponentActive::Reflect(f);
  f.Field("m_tweenEvs", m_tweenEvs);
  f.Field("m_tweenIds", m_tweenIds);
}

void PtdCounterTween::InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  m_cur = 0;
  if (m_tweenIds.empty())
    engine::Log::Warning("PtdCounterTween on " + node()->Path() +
                         " has no tween ids; its events play nothing");
}

bool PtdCounterTween::ReactToEvent(const BaseSenderEv& ev, EventScope scope) {
  for (const CounterTweenEv& filter : m_tweenEvs) {
    if (!filter.Matches(ev, scope)) continue;
    // The event still counts as handled, and the index and modulo below never meet an empty list.
    if (m_tweenIds.empty()) return true;
    CTweenChainer* chainer = Owner() ? Owner()->Tweener() : nullptr;
    if (chainer) chainer->PlayExistingTween(m_tweenIds[m_cur]);
    // Moves on even when there was no chainer to play the tween. Three ids give 0, 1, 2, 0.
    m_cur = (m_cur + 1) % m_tweenIds.size();
    return true;
  }
  return false;
}

}  // namespace vantrel::pretend
