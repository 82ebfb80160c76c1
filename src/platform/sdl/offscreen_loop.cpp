/*
 * Runs the game at a fixed frame time without a window, saves pictures on the way and turns failed
 * ones into the exit code. The replay's input is scheduled before the first frame, the frame count
 * is settled once, and the application is ended before the final picture is saved.
 */
#include "platform/sdl/offscreen_loop.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/log.h"
#include "platform/sdl/first_frame_report.h"

namespace platform::sdl {

int RunOffscreenLoop(engine::App& app, const SdlRenderer& renderer, headless::ScriptedInput& scripted,
                     const ReplayScript& replay, const DesktopOptions& options) {
  replay.Schedule(scripted, kOffscreenFrameDelta);
  const std::vector<ReplayScript::Screenshot> shots = replay.Screenshots(kOffscreenFrameDelta);
  // Adding 1 turns a frame number into a count: a last frame of 119 needs 120 frames.
  long frames = std::max(1L, replay.LastFrame(kOffscreenFrameDelta) + 1);
  if (!options.screenshotPath.empty() && options.afterGiven)
    frames =
        std::max(frames, static_cast<long>(ReplayScript::FramesFor(options.after, kOffscreenFrameDelta)));
  // Caps the run but never empties it: --frames 0 still runs one frame.
  if (options.frames >= 0) frames = std::min(frames, std::max(1L, options.frames));
  size_t nextShot = 0;
  int failures = 0;
  for (long f = 0; f < frames; ++f) {
    const bool running = app.RunFrame();
    if (f == 0) ReportFirstFrame(options);
    for (; nextShot < shots.size() && shots[nextShot].frame <= f; ++nextShot) {
      if (renderer.SavePng(shots[nextShot].path))
        engine::Log::Info("screenshot " + shots[nextShot].path + " (frame " + std::to_string(f) +
                          ", t = " + std::to_string(f * static_cast<double>(kOffscreenFrameDelta)) + " s)");
      else
        ++failures;
    }
    // Checked after the screenshots, so those due on the closing frame are still taken.
    if (!running) break;
  }
  app.End();
  for (; nextShot < shots.size(); ++nextShot) {
    engine::Log::Error("screenshot " + shots[nextShot].path + " not taken: the game ended first");
    ++failures;
  }
  if (!options.screenshotPath.empty()) {
    if (renderer.SavePng(options.screenshotPath))
      engine::Log::Info("screenshot " + options.screenshotPath + " after " + std::to_string(app.time()) +
                        " s of play");
    else
      ++failures;
  }
  return failures == 0 ? 0 : 1;
}

}  // namespace platform::sdl
