/*
 * Names the members of one animation for the engine's reflection.
 */
#include "foundation/anim_data.h"

namespace vantrel {

void AnimData::Reflect(engine::Fields& f) {
  f.Field("Id", Id);
  f.Field("Sprites", Sprites);
  f.Field("MaxSize", MaxSize);
}

}  // namespace vantrel
