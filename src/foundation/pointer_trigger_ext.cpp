/*
 * Passes the registration straight to the trigger and returns its connection, keeping no state
 * here; the callback is moved along the way.
 */
#include "foundation/pointer_trigger_ext.h"

#include <utility>

namespace vantrel {

engine::Connection PointerTriggerExt::AddPointerTriggerListener(engine::PointerTrigger& trigger,
                                                                engine::PointerEventKind eventType,
                                                                engine::PointerCallback callback) {
  return trigger.AddListener(eventType, std::move(callback));
}

}  // namespace vantrel
