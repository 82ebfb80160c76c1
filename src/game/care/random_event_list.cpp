/*
 * Answers events by drawing from m_eventList or shrinking it. ReactToEvent passes the index from
 * GetRandom to GenerateRandomEvent, or hands an id to RemoveEvList, which edits the same list.
 * InitComponent has to run before the first draw, because only there does the generator get its
 * real seed.
 */
#include "game/care/random_event_list.h"

#include "foundation/math_extensions.h"
#include "foundation/string_ext.h"

namespace quenfold {

using vantrel::pretend::PtdComponentActive;

void RandomEventList::RemoveListEv::Reflect(engine::Fields& f) {
  BaseReceiverEv::Reflect(f);
  f.Field("m_evToRemove", m_evToRemove);
}

// A placeholder seed: the component takes a freshly seeded generator at set-up.
RandomEventList::RandomEventList() : m_rand(0) {}

void RandomEventList::Reflect(engine::Fields& f) {
  PtdComponentActive::Reflect(f);
  f.Field("m_onRandomEvs", m_onRandomEvs);
  f.Field("m_eventList", m_eventList);
  f.Field("m_onRemoveList", m_onRemoveList);
  f.Field("m_onEmptyList", m_onEmptyList);
}

void RandomEventList::InitComponent(vantrel::ISceneStarter& sceneStarter,
                                    vantrel::pretend::IGameController& gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  m_rand = vantrel::MathExtensions::GetRandom();
}

bool RandomEventList::ReactToEvent(const BaseSenderEv& ev, EventScope scope) {
  // Draw filters are tried first and a match returns, so an event matching both kinds draws and
  // removes nothing.
  for (const BaseReceiverEv& filter : m_onRandomEvs) {
    if (!filter.Matches(ev, scope)) continue;
    GenerateRandomEvent(GetRandom());
    return true;
  }
  for (const RemoveListEv& filter : m_onRemoveList) {
    if (!filter.Matches(ev, scope)) continue;
    RemoveEvList(filter.m_evToRemove);
    return true;
  }
  return false;
}

int RandomEventList::GetRandom() {
  // The -1 fails the range check in GenerateRandomEvent: a draw from an empty list sends nothing,
  // yet the request still counts as handled.
  if (m_eventList.empty()) return -1;
  return m_rand.Next(0, static_cast<int>(m_eventList.size()));
}

void RandomEventList::GenerateRandomEvent(int index) {
  if (index < 0 || index >= static_cast<int>(m_eventList.size())) return;
  // A copy: a receiver of this very event may remove it from the list while it is being delivered.
  const BaseSenderEv ev = m_eventList[static_cast<size_t>(index)];
  BroadcastEvent(ev);
}

void RandomEventList::RemoveEvList(const std::string& removeEv) {
  for (auto it = m_eventList.begin(); it != m_eventList.end(); ++it) {
    if (!vantrel::StringExt::IsEqual(it->m_eventId, removeEv)) continue;
    // Erasing invalidates the iterator, so the loop must end here; a second entry with the same id
    // stays listed.
    m_eventList.erase(it);
    if (m_eventList.empty()) BroadcastEvent(m_onEmptyList);
    return;
  }
}

}  // namespace quenfold
