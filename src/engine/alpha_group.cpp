/*
 * Exposes the alpha group's opacity and touch switches as reflected fields.
 */
#include "engine/alpha_group.h"

namespace engine {

void AlphaGroup::Reflect(Fields& f) {
  f.Field("alpha", alpha);
  f.Field("interactable", interactable);
  f.Field("blocksTouches", blocksTouches);
}

}  // namespace engine
