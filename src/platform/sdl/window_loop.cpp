#include "platform/sdl/window_loop.h"

#include <SDL.h>

#include <cstdint>

#include "platform/sdl/first_frame_report.h"

namespace platform::sdl {

int RunWindowLoop(engine::App& app, const SdlRenderer& renderer, const DesktopOptions& options, bool vsync) {
  const uint64_t frequency = SDL_GetPerformanceFrequency();
  const uint64_t frameTicks = frequency / 60;
  uint64_t frameStart = SDL_GetPerformanceCounter();
  bool reported = false;
  for (;;) {
    const bool running = app.RunFrame();
    if (!reported && renderer.framesPresented() > 0) {
      ReportFirstFrame(options);
      reported = true;
    }
    if (!running || (options.frames >= 0 && app.frameCount() >= options.frames)) break;
    // Without vsync (or when an unchanged picture was not presented) the loop would spin as fast
    // as it can: sleep until the next frame is due, waking early for input (the event stays queued
    // for the next frame's poll).
    if (!vsync || !renderer.presentedLastFrame()) {
      const uint64_t spent = SDL_GetPerformanceCounter() - frameStart;
      if (spent < frameTicks) {
        const int wait = static_cast<int>((frameTicks - spent) * 1000 / frequency);
        if (wait > 0) SDL_WaitEventTimeout(nullptr, wait);
      }
    }
    frameStart = SDL_GetPerformanceCounter();
  }
  app.End();  // after a frame limit as after a quit: every persister is saved
  return 0;
}

}  // namespace platform::sdl
