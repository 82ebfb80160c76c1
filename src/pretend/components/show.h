#pragma once
// PtdActivator: shows or hides a node on an event (a lamp's glow, a hidden door). The node is the
// filter's other object, or the owner's own node when the filter names none. Hiding a node this way
// is not saved.

#include <string_view>
#include <vector>

#include "engine/fields.h"
#include "pretend/core/event_records.h"
#include "pretend/core/ptd_component_active.h"

namespace vantrel::pretend {

// An activation filter that names the node to show (m_flag true) or hide (false).
class VisibilityEv : public ActivatorEv {
 public:
  engine::NodeRef m_otherObject;  // may be empty: the owner's own node

  void Reflect(engine::Fields& f) override;
};

class PtdActivator : public PtdComponentActive {
  QF_BEHAVIOUR(PtdActivator)

 public:
  void Reflect(engine::Fields& f) override;
  bool ReactToEvent(const BaseSenderEv& ev, EventScope scope) override;

  // Authored.
  std::vector<VisibilityEv> m_visibilityEv;
};

}  // namespace vantrel::pretend
