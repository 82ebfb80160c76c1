#pragma once
// The two records every component event is made of: the event a component sends (a sender id and an
// event id, both authored texts) and the filter a component holds to decide whether an event concerns
// it. Derived records add fields; the router only ever looks at these.

#include <string>
#include <string_view>

#include "engine/fields.h"
#include "foundation/comparison_type.h"
#include "pretend/core/event_scope.h"

namespace vantrel::pretend {

class BaseSenderEv {
 public:
  std::string m_senderId;
  std::string m_eventId;

  BaseSenderEv() = default;
  explicit BaseSenderEv(std::string eventId) : m_eventId(std::move(eventId)) {}
  BaseSenderEv(std::string senderId, std::string eventId)
      : m_senderId(std::move(senderId)), m_eventId(std::move(eventId)) {}
  BaseSenderEv(const BaseSenderEv&) = default;
  BaseSenderEv& operator=(const BaseSenderEv&) = default;
  BaseSenderEv(BaseSenderEv&&) = default;
  BaseSenderEv& operator=(BaseSenderEv&&) = default;
  // Polymorphic so receivers can recognise derived events (a collision carries its contact).
  virtual ~BaseSenderEv() = default;

  virtual void Reflect(engine::Fields& f);

  // False only when both ids are empty: such an event is dropped by sender and router alike.
  bool IsSendable() const { return !m_senderId.empty() || !m_eventId.empty(); }
  // "Event ID = {0}, Sender ID = {1}". Builds a string: only for log and trace lines.
  std::string ToString() const;
};

class BaseReceiverEv {
 public:
  EventScope m_type = EventScope::Internal;
  std::string m_eventId;
  ComparisonType m_compareEvType = ComparisonType::Match;
  std::string m_senderId;
  ComparisonType m_compareSenderType = ComparisonType::Match;

  BaseReceiverEv() = default;
  BaseReceiverEv(const BaseReceiverEv&) = default;
  BaseReceiverEv& operator=(const BaseReceiverEv&) = default;
  virtual ~BaseReceiverEv() = default;

  // A derived filter's Reflect must call this one: besides the ids and comparisons, it is how the
  // routing index finds the filter among a component's fields (ReceiverFilterCollector).
  virtual void Reflect(engine::Fields& f);

  // Unless ignoreScope: the filter applies only in its own scope, and outside Internal the sender ids
  // must match too. Then the event ids decide. The sender's text is the left-hand side of every
  // comparison, the filter's the right-hand side.
  bool Matches(const BaseSenderEv& sender, EventScope scope, bool ignoreScope = false) const;
};

// The filter that switches a component on or off (PtdComponentActive::m_activateEvs).
class ActivatorEv : public BaseReceiverEv {
 public:
  bool m_flag = false;  // the component's active state after a match

  void Reflect(engine::Fields& f) override;
};

}  // namespace vantrel::pretend
