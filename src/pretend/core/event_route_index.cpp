#include "pretend/core/event_route_index.h"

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
        m_always.push_back(target);
        continue;
      }
      for (const BaseReceiverEv* f : filters) {
        // An empty id never matches under Match: that filter can never fire.
        if (f->m_eventId.empty()) continue;
        std::vector<Target>& list = m_byEventId[f->m_eventId];
        if (list.empty() || list.back().order != target.order) list.push_back(target);
      }
    }
  }
  m_built = true;
}

}  // namespace vantrel::pretend
