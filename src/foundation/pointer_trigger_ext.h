#pragma once
// Registering code callbacks on a node's pointer trigger.

#include "engine/pointer_trigger.h"
#include "engine/signal.h"

namespace vantrel {

class PointerTriggerExt {
 public:
  // Connects `callback` to `eventType`, after the callbacks already there; when the trigger has no entry
  // for that kind, one is created at the end holding the callback. The callback stays while the returned
  // connection is kept, so a caller that registers again by assigning the new connection over its old
  // one has its earlier callback taken out and the new one last: it is never registered twice.
  static engine::Connection AddPointerTriggerListener(engine::PointerTrigger& trigger,
                                                      engine::PointerEventKind eventType,
                                                      engine::PointerCallback callback);
};

}  // namespace vantrel
