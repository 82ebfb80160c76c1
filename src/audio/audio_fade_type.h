#pragma once
// The fade a sound player is in: its volume rising towards the player's set volume, falling towards
// silence, or steady.

#include <cstdint>

namespace vantrel {

enum class AudioFadeType : int32_t { IN = 0, OUT = 1, NONE = 2 };

}  // namespace vantrel
