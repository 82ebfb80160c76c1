/*
 * Hands the key and the sprite path to the field visitor under their member names.
 */
#include "foundation/sprite_data.h"

namespace vantrel {

void SpriteData::Reflect(engine::Fields& f) {
  f.Field("m_id", m_id);
  f.Field("m_sprite", m_sprite);
}

}  // namespace vantrel
