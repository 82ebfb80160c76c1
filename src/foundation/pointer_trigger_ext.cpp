#include "foundation/pointer_trigger_ext.h"

#include <utility>

namespace vantrel {

void PointerTriggerExt::AddPointerTriggerListener(engine::PointerTrigger& trigger,
                                                  engine::PointerEventKind eventType, const void* owner,
                                                  engine::PointerCallback callback) {
  // EntryFor creates the missing entry at the end; the listener list replaces the owner's earlier callback
  // and appends the new one, so a callback is never registered twice.
  engine::PointerTrigger::Entry& entry = trigger.EntryFor(eventType);
  entry.listeners.Remove(owner);
  entry.listeners.Add(owner, std::move(callback));
}

}  // namespace vantrel
