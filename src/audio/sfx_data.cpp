/*
 * Hands each setting of a sound entry to the given Fields object, keyed by its member name.
 */
#include "audio/sfx_data.h"

namespace vantrel {

void SfxData::Reflect(engine::Fields& f) {
  f.Field("m_sfxName", m_sfxName);
  f.Field("m_loopCount", m_loopCount);
  f.Field("m_isFadeOnPlay", m_isFadeOnPlay);
  f.Field("m_delay", m_delay);
  f.Field("m_shouldUnique", m_shouldUnique);
  f.Field("m_shouldStop", m_shouldStop);
}

}  // namespace vantrel
