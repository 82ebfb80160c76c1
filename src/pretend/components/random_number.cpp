/*
 * Draws whole numbers and broadcasts events with the number appended to the id. Game start and
 * matching request filters both go through GetRandom and then GenerateRandomEvent; they differ
 * only in where the bounds and the base event come from. InitComponent must run before the first
 * draw, since it supplies the seeded generator that all draws share.
 */
#include "pretend/components/random_number.h"

#include <random>
#include <string>

#include "engine/node.h"
#include "foundation/math_extensions.h"

namespace vantrel::pretend {

void PtdRandomNumber::RandomNumberSenderEv::Reflect(engine::Fields& f) {
  BaseSenderEv::Reflect(f);
  f.Field("m_minNumber", m_minNumber);
  f.Field("m_maxNumber", m_maxNumber);
}

void PtdRandomNumber::RandomNumberEvent::Reflect(engine::Fields& f) {
  BaseReceiverEv::Reflect(f);
  f.Field("m_onRandomNumberEv", m_onRandomNumberEv);
}

// A placeholder seed: the component takes a freshly seeded generator at set-up.
PtdRandomNumber::PtdRandomNumber() : m_rand(0) {}

void PtdRandomNumber::Reflect(engine::Fields& f) {
  PtdComponentActive::Reflect(f);
  f.Field("m_randomNumberEvs", m_randomNumberEvs);
  f.Field("m_randomOnStart", m_randomOnStart);
  f.Field("m_minNumber", m_minNumber);
  f.Field("m_maxNumber", m_maxNumber);
}

void PtdRandomNumber::InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  m_rand = MathExtensions::GetRandom();
}

void PtdRandomNumber::OnStartGame() {
  if (!m_randomOnStart || !IsActive()) return;
  const BaseSenderEv start(node()->name(), std::string(kStartEventId));
  GenerateRandomEvent(start, GetRandom(m_minNumber, m_maxNumber));
}

// The first matching filter wins: one request gives at most one random event, and the filters
// after it are not tried.
bool PtdRandomNumber::ReactToEvent(const BaseSenderEv& ev, EventScope scope) {
  for (const RandomNumberEvent& filter : m_randomNumberEvs) {
    if (!filter.Matches(ev, scope)) continue;
    const RandomNumberSenderEv& out = filter.m_onRandomNumberEv;
    GenerateRandomEvent(out, GetRandom(out.m_minNumber, out.m_maxNumber));
    return true;
  }
  return false;
}

int PtdRandomNumber::GetRandom(int min, int max) {
  // The standard distribution requires min <= max, so reversed bounds must not reach it: (5, 2)
  // gives 5. Equal bounds return here too, without using up a draw.
  if (max <= min) return min;
  // The library distribution covers the whole int range without overflow at either end.
  return std::uniform_int_distribution<int>(min, max)(m_rand);
}

// Sends a plain BaseSenderEv, so the bounds do not travel with it. A negative number keeps its
// sign: "ev_pick" with -4 becomes "ev_pick-4".
void PtdRandomNumber::GenerateRandomEvent(const BaseSenderEv& ev, int number) {
  BaseSenderEv out(ev.m_senderId, ev.m_eventId + std::to_string(number));
  BroadcastEvent(out);
}

}  // namespace vantrel::pretend
