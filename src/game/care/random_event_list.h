#pragma once
// Fires one event drawn at random from a list that can shrink. A random request sends one of the
// listed events, chosen uniformly; a remove request takes the first event with the given id off the
// list, and the removal that empties the list sends the empty-list event. So a scene can offer tasks
// in random order without repeats by removing each task's event once it is done, and learns through
// the empty-list event that all are done. Removals last for one visit of the scene: the next visit
// starts with the whole authored list.

#include <string>
#include <string_view>
#include <vector>

#include "foundation/random.h"
#include "pretend/core/event_records.h"
#include "pretend/core/ptd_component_active.h"

namespace quenfold {

class RandomEventList : public vantrel::pretend::PtdComponentActive {
  QF_BEHAVIOUR(RandomEventList)

 public:
  using BaseReceiverEv = vantrel::pretend::BaseReceiverEv;
  using BaseSenderEv = vantrel::pretend::BaseSenderEv;
  using EventScope = vantrel::pretend::EventScope;

  // A remove request: the event id to take off the list.
  class RemoveListEv : public BaseReceiverEv {
   public:
    std::string m_evToRemove;

    void Reflect(engine::Fields& f) override;
  };

  RandomEventList();

  void Reflect(engine::Fields& f) override;
  void InitComponent(vantrel::ISceneStarter& sceneStarter,
                     vantrel::pretend::IGameController& gameController) override;
  bool ReactToEvent(const BaseSenderEv& ev, EventScope scope) override;

  // A uniform index into the list, or -1 when it is empty.
  int GetRandom();
  // Broadcasts the listed event at `index`; nothing for an index outside the list (-1 included).
  void GenerateRandomEvent(int index);
  // Takes the first event whose id equals `removeEv` (ids compared by the id rule) off the list; when
  // that leaves the list empty, broadcasts m_onEmptyList. An id not in the list changes nothing.
  void RemoveEvList(const std::string& removeEv);

  const std::vector<BaseSenderEv>& EventList() const { return m_eventList; }

  // Authored.
  std::vector<BaseReceiverEv> m_onRandomEvs;
  std::vector<BaseSenderEv> m_eventList;
  std::vector<RemoveListEv> m_onRemoveList;
  BaseSenderEv m_onEmptyList;

 private:
  vantrel::Random m_rand;
};

}  // namespace quenfold
