#pragma once
// Finds the event filters a component holds by walking its Reflect list: every field whose type is a
// BaseReceiverEv or derives from it (ActivatorEv, a component's own filter records), also inside lists
// and inside nested records. The routing index keys each component under what this finds, so the
// filters it routes by are always the fields the component was authored with: nothing is listed a
// second time by hand, and a field added to Reflect is routed to without further code.
//
// The filters make themselves known: BaseReceiverEv::Reflect tells the visitor walking it (Note). A
// derived filter is found because its Reflect calls its base's, which it must anyway for its ids and
// comparisons to be loaded at all. References are leaves, so the filters of a referenced behaviour are
// not collected with the referring one.

#include <vector>

#include "engine/fields.h"

namespace engine {
class Behaviour;
}

namespace vantrel::pretend {

class BaseReceiverEv;

class ReceiverFilterCollector final : public engine::FieldsVisitorBase {
 public:
  using FieldsVisitorBase::Field;

  // Appends a pointer to every filter among the component's reflected fields, in field order. The
  // pointers are good while the component's filter lists keep their size.
  static void Collect(engine::Behaviour& component, std::vector<const BaseReceiverEv*>& out);

  // Called by BaseReceiverEv::Reflect for every visitor: records `filter` when `fields` is a collector.
  static void Note(engine::Fields& fields, const BaseReceiverEv& filter);

 private:
  explicit ReceiverFilterCollector(std::vector<const BaseReceiverEv*>& out) : m_out(out) {}

  std::vector<const BaseReceiverEv*>& m_out;
};

}  // namespace vantrel::pretend
