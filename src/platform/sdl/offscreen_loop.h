#pragma once

#include "engine/app.h"
#include "platform/headless/scripted_input.h"
#include "platform/sdl/desktop_options.h"
#include "platform/sdl/replay_script.h"
#include "platform/sdl/sdl_renderer.h"

namespace platform::sdl {

// Offscreen runs advance by this fixed frame time, so a replay is the same picture every time.
constexpr float kOffscreenFrameDelta = 1.0f / 60.0f;

// Schedules the replay's input on `scripted`, runs the frames it (or --after / --frames) asks for,
// taking its screenshots on their frames and the --screenshot picture after the last; then ends the
// application. Returns 0 when every screenshot was written, 1 otherwise.
int RunOffscreenLoop(engine::App& app, const SdlRenderer& renderer, headless::ScriptedInput& scripted,
                     const ReplayScript& replay, const DesktopOptions& options);

}  // namespace platform::sdl
