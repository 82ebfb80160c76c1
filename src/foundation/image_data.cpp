/*
 * Binds the four placement values to their field names, sprite name first.
 */
#include "foundation/image_data.h"

namespace vantrel {

void ImageData::Reflect(engine::Fields& f) {
  f.Field("m_spriteName", m_spriteName);
  f.Field("m_pos", m_pos);
  f.Field("m_size", m_size);
  f.Field("m_rotation", m_rotation);
}

}  // namespace vantrel
