/*
 * Hands the track and playlist members to the given Fields object under keys equal to their member
 * names.
 */
#include "audio/bgm_level_data.h"

namespace vantrel {

void BgmLevelData::Reflect(engine::Fields& f) {
  f.Field("m_name", m_name);
  f.Field("m_loopCount", m_loopCount);
  f.Field("m_isFadeOnStart", m_isFadeOnStart);
  f.Field("m_fadeSpeed", m_fadeSpeed);
}

void BgmLevelsData::Reflect(engine::Fields& f) {
  f.Field("m_bgmLevels", m_bgmLevels);
}

}  // namespace vantrel
