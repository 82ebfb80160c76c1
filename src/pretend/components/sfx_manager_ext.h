#pragma once
// How pretend components reach the sound-effect manager: through the engine's audio system, looked
// up once at set-up. A scene running without an audio system (tests, tools) gets null, and the
// components then simply stay silent.

#include <span>

#include "audio/sfx_data.h"

namespace vantrel {
class SfxManager;
}

namespace vantrel::pretend {

class SfxManagerExt {
 public:
  // The SfxManager of the live engine's audio system; null when there is none.
  static SfxManager* FromEngine();
  // Plays through `manager` when there is one (an entry with an empty name plays nothing).
  static void Play(SfxManager* manager, const SfxData& sfx);
  static void Play(SfxManager* manager, std::span<const SfxData> sfxs);
};

}  // namespace vantrel::pretend
