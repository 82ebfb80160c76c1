#include "pretend/core/receiver_filter_collector.h"

#include "engine/behaviour.h"
#include "pretend/core/event_records.h"

namespace vantrel::pretend {

void ReceiverFilterCollector::Collect(engine::Behaviour& component, std::vector<const BaseReceiverEv*>& out) {
  ReceiverFilterCollector collector(out);
  component.Reflect(collector);
}

void ReceiverFilterCollector::Note(engine::Fields& fields, const BaseReceiverEv& filter) {
  // Every other visitor (loading, copying, saving) passes here too: one failed cast each.
  if (auto* collector = dynamic_cast<ReceiverFilterCollector*>(&fields)) collector->m_out.push_back(&filter);
}

}  // namespace vantrel::pretend
