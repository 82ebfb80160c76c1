/*
 * Builds and trims the lists that decide which components an event id reaches. Build numbers the
 * active components in walk order and files each one either in the always list or under the ids of
 * its Match filters. Targets are appended in that order, so both kinds of list stay sorted, which
 * the merge in ForEachTarget relies on. Both removals go through EditTargets, which keeps that
 * order.
 */
#include "pretend/core/event_route_index.h"

#include <iterator>

#include "foundation/comparison_type.h"
#include "pretend/core/event_records.h"
#include "pretend/core/ptd_component_active.h"
#include "pretend/core/ptd_object.h"
#include "pretend/core/receiver_filter_collector.h"

namespace vantrel::pretend {

void EventRouteIndex::Clear() {
  m_byEventId.clear();
  m_always.clear();
  m_built = false;
}

template <class Edit>
void EventRouteIndex::EditTargets(Edit&& edit) {
  // `edit` may change the target it keeps, so this is a plain compaction rather than erase_if.
  auto editList = [&edit](std::vector<Target>& list) {
    size_t kept = 0;
    for (Target& t : list)
      if (!edit(t)) list[kept++] = t;
    list.resize(kept);
  };
  editList(m_always);
  for (auto it = m_byEventId.begin(); it != m_byEventId.end();) {
    editList(it->second);
    it = it->second.empty() ? m_byEventId.erase(it) : std::next(it);
  }
}

void EventRouteIndex::RemoveObject(uint32_t objectIndex) {
  // The walk order stays: removing targets and renumbering objects keep every list sorted by order.
  EditTargets([objectIndex](Target& t) {
    if (t.objectIndex == objectIndex) return true;
    // With object 2 gone, a target at index 3 becomes 2 and one at index 1 stays.
    if (t.objectIndex > objectIndex) --t.objectIndex;
    return false;
  });
}

void EventRouteIndex::RemoveComponent(const IActiveComponent* component) {
  EditTargets([component](const Target& t) { return t.component == component; });
}

void EventRouteIndex::Build(const std::vector<PtdObject*>& objects) {
  Clear();
  std::vector<const BaseReceiverEv*> filters;
  uint32_t order = 0;
  for (uint32_t objectIndex = 0; objectIndex < objects.size(); ++objectIndex) {
    for (IActiveComponent* comp : objects[objectIndex]->ActiveComps()) {
      const Target target{order++, objectIndex, comp};
      auto* component = dynamic_cast<PtdComponentActive*>(comp);
      if (!component || component->ReceivesEveryEvent()) {
        m_always.push_back(target);
        continue;
      }
      filters.clear();
      ReceiverFilterCollector::Collect(*component, filters);
      bool matchesAnything = false;
      for (const BaseReceiverEv* f : filters)
        if (f->m_compareEvType != ComparisonType::Match) matchesAnything = true;
      if (matchesAnything) {
        // The component must not be keyed as well, or the merge would call it twice for one event.
        m_always.push_back(target);
        continue;
      }
      for (const BaseReceiverEv* f : filters) {
        // An empty id never matches under Match: that filter can never fire.
        if (f->m_eventId.empty()) continue;
        std::vector<Target>& list = m_byEventId[f->m_eventId];
        // Two filters of one component may share an id; its target is then still the last entry,
        // so looking at back() is enough to avoid a duplicate.
        if (list.empty() || list.back().order != target.order) list.push_back(target);
      }
    }
  }
  m_built = true;
}

}  // namespace vantrel::pretend
