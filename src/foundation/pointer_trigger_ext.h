#pragma once
// Registering code callbacks on a node's pointer trigger.

#include "engine/pointer_trigger.h"

namespace vantrel {

class PointerTriggerExt {
 public:
  // Registers `callback` under `owner` for `eventType` exactly once: when the trigger already has an entry
  // for that kind, the owner's earlier callback is taken out and the new one appended; otherwise an entry
  // for the kind is created at the end holding the callback.
  static void AddPointerTriggerListener(engine::PointerTrigger& trigger, engine::PointerEventKind eventType,
                                        const void* owner, engine::PointerCallback callback);
};

}  // namespace vantrel
