#pragma once

#include "platform/sdl/desktop_options.h"

namespace platform::sdl {

// Logs how long after the process started its work the first frame was presented (with the wall
// clock, so an outside observer can line it up with its own timing).
void ReportFirstFrame(const DesktopOptions& options);

}  // namespace platform::sdl
