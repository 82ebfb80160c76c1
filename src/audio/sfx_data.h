#pragma once
// The sound settings that components carry: which clip, how often, after what delay, faded in or not,
// whether it may overlap itself, or whether the entry stops the clip instead.

#include <cstdint>
#include <string>
#include <utility>

#include "engine/fields.h"

namespace vantrel {

struct SfxData {
  std::string m_sfxName;        // clip name; empty means no sound
  int32_t m_loopCount = 0;      // extra plays after the first; negative = endless
  bool m_isFadeOnPlay = false;  // start silent and fade in
  float m_delay = 0.0f;         // seconds before the sound starts
  bool m_shouldUnique = false;  // do not start it while the same clip is already playing
  bool m_shouldStop = false;    // this entry stops the clip instead of playing it

  SfxData() = default;
  explicit SfxData(std::string sfxName) : m_sfxName(std::move(sfxName)) {}

  void Reflect(engine::Fields& f);
};

}  // namespace vantrel
