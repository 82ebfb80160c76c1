#pragma once
// The game on SDL: the run loop in a window or offscreen. desktop_options.h lists the command line.

#include "platform/sdl/desktop_options.h"

namespace platform::sdl {

// Runs the game until its window is closed, SIGINT or SIGTERM arrives, or the offscreen run ends;
// every way out saves every persister first. The behaviour types the scenes use must be registered
// before. Returns the process exit code: 0 when everything asked for was done, 1 when the game could
// not start or a screenshot could not be written.
int RunDesktop(const DesktopOptions& options);

}  // namespace platform::sdl
