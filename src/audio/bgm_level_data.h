#pragma once
// One scene's music playlist, as authored: its tracks in playing order.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/fields.h"

namespace vantrel {

// One track of a playlist.
struct BgmLevelData {
  std::string m_name;            // clip name
  int32_t m_loopCount = 0;       // plays of this track before the next one (negative = endless)
  bool m_isFadeOnStart = false;  // the track starts silent and fades in
  float m_fadeSpeed = 0.0f;      // volume units per second of that fade-in (1 when not positive)

  BgmLevelData() = default;
  BgmLevelData(std::string name, int32_t loopCount, bool isFadeOnStart, float fadeSpeed)
      : m_name(std::move(name)),
        m_loopCount(loopCount),
        m_isFadeOnStart(isFadeOnStart),
        m_fadeSpeed(fadeSpeed) {}

  void Reflect(engine::Fields& f);
};

// The playlist of one scene.
struct BgmLevelsData {
  std::vector<BgmLevelData> m_bgmLevels;

  void Reflect(engine::Fields& f);
};

}  // namespace vantrel
