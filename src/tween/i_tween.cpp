/*
 * Derives a tween's lifetime handle by a runtime cross-cast to Behaviour.
 */
#include "tween/i_tween.h"

#include "engine/behaviour.h"

namespace vantrel {

engine::WeakHandle ITween::Lifetime() const {
  return engine::WeakHandle::Of(dynamic_cast<const engine::Behaviour*>(this));
}

}  // namespace vantrel
