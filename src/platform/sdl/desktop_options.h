#pragma once
// The game's command line.
//   (no flags)              a resizable portrait window (450 x 800), real time, real audio
//   --fullscreen            the window fills the screen
//   --kiosk                 fullscreen, and the child cannot leave: the close button and the back
//                           key lead to the menu, which asks no exit question; a grown-up quits by
//                           holding the top left corner for 3 s (also a saved setting, m_kioskMode)
//   --screenshot PATH       offscreen (software renderer, no display): plays --after SECONDS of the
//   [--after SECONDS]       game at a fixed 1/60 s frame time (default: one frame), writes a PNG
//   --replay FILE           offscreen: plays a script of timed input (see replay_script.h), taking
//                           the screenshots it asks for; with --screenshot also the last frame
//   --size WxH              the window or offscreen picture size in pixels
//   --scene NAME            the scene to start in (default: the first of content/build.json)
//   --data-dir DIR          the saved-state folder (else $QUENFOLD_DATA_DIR, else the platform's
//                           per-user folder; offscreen and headless runs default to a fresh
//                           temporary folder, removed when they end)
//   --content-dir DIR       the content folder
//   --frames N              quit after N frames (benchmarks, smoke tests)
//   --no-animations         scenes do not start their ambient (idle) animations
//   --headless              no SDL at all: the deterministic headless loop (the executable runs it)
//   --analytics-log FILE    appends every analytics event the game reports to FILE, one JSON line
//                           each (nothing is ever sent anywhere; this shows a scene author what a
//                           scene reports)

#include <chrono>
#include <string>

namespace platform::sdl {

struct DesktopOptions {
  std::string scene;
  std::string dataDir;
  std::string contentDir;
  std::string manifestPath;  // the generated content list; empty: the content folder is scanned
  bool fullscreen = false;
  bool kiosk = false;
  bool headless = false;
  bool ambientAnimations = true;
  std::string screenshotPath;
  double after = 0.0;
  bool afterGiven = false;
  std::string replayPath;
  std::string analyticsLogPath;
  int width = 450;
  int height = 800;
  bool sizeGiven = false;
  long frames = -1;  // -1: until the window is closed
  bool help = false;
  // When the process started its work, for the start-up time reported on the first frame.
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();

  bool offscreen() const { return !screenshotPath.empty() || !replayPath.empty(); }
};

// Parses the command line into `options`; false with the problem in `error`.
bool ParseDesktopOptions(int argc, const char* const* argv, DesktopOptions& options, std::string& error);
const char* DesktopUsage();

}  // namespace platform::sdl
