#pragma once
// PtdAttachable: on an event, its object moves under a fixed parent (a hat onto a peg, a picture into
// a frame). The logical parent link becomes the filter's parent object, the node goes under the
// filter's area keeping its place on screen, and the owner's record remembers which filter did it
// ("stick_to_other"), so that the attachable can tell the loaded object where it belongs.

#include <optional>
#include <string_view>
#include <vector>

#include "engine/fields.h"
#include "pretend/core/component_interfaces.h"
#include "pretend/core/event_records.h"
#include "pretend/core/parent_area_data.h"
#include "pretend/core/ptd_component_active.h"
#include "pretend/core/ptd_object.h"

namespace vantrel::pretend {

// An attach filter: the event that attaches, where to, and the event sent afterwards. The filter's
// own event id also names the attachment in the owner's record.
class AttachEv : public BaseReceiverEv {
 public:
  engine::Ref<PtdObject> m_parent;  // the new parent object
  engine::NodeRef m_parentArea;     // the node to put the object under
  BaseSenderEv m_onAttachedEv;

  void Reflect(engine::Fields& f) override;
};

class PtdAttachable : public PtdComponentActive, public IDataProvider<ParentAreaData> {
  QF_BEHAVIOUR(PtdAttachable)

 public:
  void Reflect(engine::Fields& f) override;
  bool ReactToEvent(const BaseSenderEv& ev, EventScope scope) override;
  // Only for its own object's record when it holds "stick_to_other": the area of the first filter
  // whose event id is exactly the stored name. None otherwise, so the next provider is asked.
  std::optional<ParentAreaData> ProvideData(SaveObjectData& data) override;

  // Authored.
  std::vector<AttachEv> m_attachEvs;
};

}  // namespace vantrel::pretend
