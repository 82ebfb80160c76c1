/*
 * Turns the command line into DesktopOptions in one pass from left to right, then checks which
 * options go together. Options that take text store it directly; numbers and sizes go through
 * strict parsers, which refuse leftover characters. The first problem ends the parse with false
 * and a message in error. Fields set before that point keep their new values, so the options are
 * complete only after true.
 */
#include "platform/sdl/desktop_options.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace platform::sdl {

namespace {

constexpr int kMaxSize = 8192;

// The whole text must be used, so "3s" and an empty text fail. from_chars also accepts "inf" and
// "nan", which isfinite turns away.
bool ParseNumber(std::string_view text, double& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && std::isfinite(out);
}

bool ParseLong(std::string_view text, long& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// Splits at the first x: "1x2x3" leaves "2x3" as the height, which ParseLong refuses. w and h are
// written only on success.
bool ParseSize(std::string_view text, int& w, int& h) {
  const size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return false;
  long lw = 0, lh = 0;
  if (!ParseLong(text.substr(0, x), lw) || !ParseLong(text.substr(x + 1), lh)) return false;
  // Checked while still long, so the casts to int below cannot lose anything.
  if (lw < 1 || lh < 1 || lw > kMaxSize || lh > kMaxSize) return false;
  w = static_cast<int>(lw);
  h = static_cast<int>(lh);
  return true;
}

}  // namespace

const char* DesktopUsage() {
  return "usage: quenfold [--scene NAME] [--data-dir DIR] [--content-dir DIR] [--fullscreen] [--kiosk]\n"
         "                [--size WxH] [--screenshot PATH [--after SECONDS]] [--replay FILE] [--frames N]\n"
         "                [--headless] [--analytics-log FILE] [--no-animations]\n";
}

bool ParseDesktopOptions(int argc, const char* const* argv, DesktopOptions& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    // Moves i past the value, so the loop does not read it as an option. An empty argument counts
    // as missing.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc || argv[i + 1][0] == '\0') {
        error = std::string(a) + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--scene") {
      if (!value(o.scene)) return false;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return false;
    } else if (a == "--content-dir") {
      if (!value(o.contentDir)) return false;
    } else if (a == "--screenshot") {
      if (!value(o.screenshotPath)) return false;
    } else if (a == "--replay") {
      if (!value(o.replayPath)) return false;
    } else if (a == "--analytics-log") {
      if (!value(o.analyticsLogPath)) return false;
    } else if (a == "--after") {
      if (!value(v)) return false;
      if (!ParseNumber(v, o.after) || o.after < 0.0 || o.after > 3600.0) {
        error = "--after needs seconds from 0 to 3600, not \"" + v + "\"";
        return false;
      }
      o.afterGiven = true;
    } else if (a == "--size") {
      if (!value(v)) return false;
      if (!ParseSize(v, o.width, o.height)) {
        error = "--size needs WIDTHxHEIGHT in pixels (1 to 8192), not \"" + v + "\"";
        return false;
      }
      o.sizeGiven = true;
    } else if (a == "--frames") {
      if (!value(v)) return false;
      if (!ParseLong(v, o.frames) || o.frames < 0) {
        error = "--frames needs a whole number, 0 or more, not \"" + v + "\"";
        return false;
      }
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--no-animations") {
      o.ambientAnimations = false;
    } else if (a == "--kiosk") {
      o.kiosk = true;
      // Set here too, so --kiosk with --headless is refused by the check after the loop.
      o.fullscreen = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else {
      error = "unknown option " + std::string(a);
      return false;
    }
  }
  // These checks wait for the end of the loop, so the order of the options does not matter.
  if (o.afterGiven && o.screenshotPath.empty()) {
    error = "--after goes with --screenshot";
    return false;
  }
  if (o.headless && (o.offscreen() || o.fullscreen)) {
    error = "--headless draws nothing: it does not go with --screenshot, --replay or --fullscreen";
    return false;
  }
  return true;
}

}  // namespace platform::sdl
