#pragma once
// Frame time from SDL's high-resolution counter. A long stall (a window being dragged, a debugger)
// is reported as at most kMaxDelta so animations do not jump.

#include <cstdint>

#include "engine/backend.h"

namespace platform::sdl {

class SdlClock : public engine::Clock {
 public:
  static constexpr float kFirstDelta = 1.0f / 60.0f;
  static constexpr float kMaxDelta = 0.1f;
  float NextFrameDelta() override;

 private:
  uint64_t m_last = 0;
};

}  // namespace platform::sdl
