#pragma once

#include "engine/app.h"
#include "platform/sdl/desktop_options.h"
#include "platform/sdl/sdl_renderer.h"

namespace platform::sdl {

// Runs frames in real time until the window is closed or the frame limit is reached, holding the
// loop near 60 frames a second when vsync does not; then ends the application. Returns 0.
int RunWindowLoop(engine::App& app, const SdlRenderer& renderer, const DesktopOptions& options, bool vsync);

}  // namespace platform::sdl
