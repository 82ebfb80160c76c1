/*
 * Logs one line with the milliseconds from options.started to the call, so it belongs right after
 * the first frame.
 */
#include "platform/sdl/first_frame_report.h"

#include <chrono>
#include <cstdio>

#include "engine/log.h"

namespace platform::sdl {

namespace {

double MillisecondsSince(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

}  // namespace

void ReportFirstFrame(const DesktopOptions& options) {
  // The elapsed time uses the steady clock, which setting the system time cannot shift; this stamp
  // follows the system clock.
  const double unix =
      std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  char line[160];
  std::snprintf(line, sizeof line, "startup: first frame presented %.1f ms after start (unix time %.6f)",
                MillisecondsSince(options.started), unix);
  engine::Log::Info(line);
}

}  // namespace platform::sdl
