#include "pretend/core/event_records.h"

#include "foundation/string_ext.h"
#include "pretend/core/receiver_filter_collector.h"

namespace vantrel::pretend {

void BaseSenderEv::Reflect(engine::Fields& f) {
  f.Field("m_senderId", m_senderId);
  f.Field("m_eventId", m_eventId);
}

std::string BaseSenderEv::ToString() const {
  std::string text = "Event ID = ";
  text += m_eventId;
  text += ", Sender ID = ";
  text += m_senderId;
  return text;
}

void BaseReceiverEv::Reflect(engine::Fields& f) {
  ReceiverFilterCollector::Note(f, *this);
  f.Field("m_type", m_type);
  f.Field("m_eventId", m_eventId);
  f.Field("m_compareEvType", m_compareEvType);
  f.Field("m_senderId", m_senderId);
  f.Field("m_compareSenderType", m_compareSenderType);
}

bool BaseReceiverEv::Matches(const BaseSenderEv& sender, EventScope scope, bool ignoreScope) const {
  if (!ignoreScope) {
    // The scope test is the cheapest and rejects most filters of a broadcast, so it goes first.
    if (scope != m_type) return false;
    // Within one object the sender id says nothing the scope does not already say.
    if (scope != EventScope::Internal &&
        !StringExt::Matches(sender.m_senderId, m_senderId, m_compareSenderType))
      return false;
  }
  return StringExt::Matches(sender.m_eventId, m_eventId, m_compareEvType);
}

void ActivatorEv::Reflect(engine::Fields& f) {
  BaseReceiverEv::Reflect(f);
  f.Field("m_flag", m_flag);
}

}  // namespace vantrel::pretend
