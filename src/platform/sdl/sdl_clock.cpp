#include "platform/sdl/sdl_clock.h"

#include <SDL.h>

#include <algorithm>

namespace platform::sdl {

float SdlClock::NextFrameDelta() {
  const uint64_t now = SDL_GetPerformanceCounter();
  if (last_ == 0) {
    last_ = now;
    return kFirstDelta;
  }
  const double dt = static_cast<double>(now - last_) / static_cast<double>(SDL_GetPerformanceFrequency());
  last_ = now;
  return std::clamp(static_cast<float>(dt), 0.0f, kMaxDelta);
}

}  // namespace platform::sdl
