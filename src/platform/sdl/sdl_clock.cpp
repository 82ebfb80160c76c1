/*
 * Measures the seconds between successive calls; m_last at 0 marks the first call, which has
 * nothing to measure from and returns kFirstDelta.
 */
#include "platform/sdl/sdl_clock.h"

#include <SDL.h>

#include <algorithm>

namespace platform::sdl {

float SdlClock::NextFrameDelta() {
  const uint64_t now = SDL_GetPerformanceCounter();
  if (m_last == 0) {
    m_last = now;
    return kFirstDelta;
  }
  const double dt = static_cast<double>(now - m_last) / static_cast<double>(SDL_GetPerformanceFrequency());
  m_last = now;
  return std::clamp(static_cast<float>(dt), 0.0f, kMaxDelta);
}

}  // namespace platform::sdl
