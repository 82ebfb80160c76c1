/*
 * Moves the owner under a preset parent when a matching event arrives, and later finds that
 * parent's rectangle again from the saved record. The two halves meet only in the record:
 * ReactToEvent stores the filter's event id under StickToOther, and ProvideData looks the same id
 * up in m_attachEvs.
 */
#include "pretend/components/attach.h"

#include <string>

#include "engine/node.h"
#include "foundation/string_ext.h"
#include "pretend/core/save_keys.h"
#include "pretend/core/save_object_data.h"

namespace vantrel::pretend {

void AttachEv::Reflect(engine::Fields& f) {
  BaseReceiverEv::Reflect(f);
  f.Field("m_parent", m_parent);
  f.Field("m_parentArea", m_parentArea);
  f.Field("m_onAttachedEv", m_onAttachedEv);
}

void PtdAttachable::Reflect(engine::Fields& f) {
  PtdComponentActive::Reflect(f);
  f.Field("m_attachEvs", m_attachEvs);
}

bool PtdAttachable::ReactToEvent(const BaseSenderEv& ev, EventScope scope) {
  PtdObject* owner = Owner();
  if (!owner) return false;
  for (const AttachEv& filter : m_attachEvs) {
    if (!filter.Matches(ev, scope, false)) continue;
    owner->SetParent(filter.m_parent.get());
    // The logical parent has already changed by here; only the node move depends on an area and a
    // root rectangle.
    if (filter.m_parentArea && owner->RootUiRect())
      owner->RootUiRect()->node()->SetParent(filter.m_parentArea.get(), true);
    SaveObjectData& record = owner->ObjectData();
    record.RemovePair(SaveKeys::ColliderArea);
    record.InsertPair(KVData(std::string(SaveKeys::StickToOther), filter.m_eventId));
    BroadcastEvent(filter.m_onAttachedEv);
    return true;
  }
  return false;
}

std::optional<ParentAreaData> PtdAttachable::ProvideData(SaveObjectData& data) {
  const PtdObject* owner = Owner();
  if (!owner || !StringExt::IsEqual(data.id, owner->ObjectId())) return std::nullopt;
  std::string name;
  if (!data.TryGetString(SaveKeys::StickToOther, name)) return std::nullopt;
  for (const AttachEv& filter : m_attachEvs) {
    if (filter.m_eventId != name) continue;
    // The first filter with the stored id decides: without an area the answer is none, even if a
    // later filter shares the id.
    if (!filter.m_parentArea) return std::nullopt;
    return ParentAreaData{&filter.m_parentArea->rect()};
  }
  return std::nullopt;
}

}  // namespace vantrel::pretend
