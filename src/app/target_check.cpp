// quenfold-targets: plays every scene of the build order headless on the reference phone's screen
// (engine/physical_screen.h) and measures where a finger reaches each handled object (see
// touch_targets.h). Prints, per scene, the smallest target in millimetres and every offence; exits 1
// when a scene that is not let off has one, 2 for bad usage.
//
//   quenfold-targets [--content-dir DIR] [--exact] [--let-off SCENE]...
//
// --exact measures the pictures themselves, without the touch areas the game extends them to (what a
// finger reached before those existed). --let-off names a scene whose offences are printed but do
// not fail the run.

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>

#include "engine/app.h"
#include "engine/log.h"
#include "engine/physical_screen.h"
#include "engine/type_registry.h"
#include "game_types.h"
#include "platform/headless/headless_backend.h"
#include "touch_targets.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: quenfold-targets [--content-dir DIR] [--exact] [--let-off SCENE]...\n"
    "  Measures every handled object of every scene on the reference phone (6.5\", 1080 x 2340, 396 ppi):\n"
    "  at least 15 mm on its short side, 3 mm from its neighbours, nothing in the bottom 12 mm.\n";

// Frames run before measuring: the scenes' entrance animations have settled by then.
constexpr int kSettleFrames = 90;

}  // namespace

int main(int argc, char** argv) {
  std::string contentDir = QUENFOLD_CONTENT_DIR;
  bool exact = false;
  std::set<std::string, std::less<>> letOff;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--exact") {
      exact = true;
      continue;
    }
    if ((arg == "--content-dir" || arg == "--let-off") && i + 1 < argc) {
      if (arg == "--content-dir")
        contentDir = argv[++i];
      else
        letOff.insert(argv[++i]);
      continue;
    }
    std::fprintf(stderr, "quenfold-targets: unexpected argument %s\n%s", argv[i], kUsage);
    return 2;
  }

  engine::Log::SetPrintInfo(false);
  quenfold::RegisterGameTypes(engine::TypeRegistry::Global());
  const fs::path data = fs::temp_directory_path() / ("quenfold_targets_" + std::to_string(getpid()));
  int failing = 0;
  std::vector<std::string> scenes;
  {
    platform::headless::HeadlessBackend probe;
    engine::AppConfig config;
    config.contentDir = contentDir;
    config.dataDir = (data / "probe").string();
    engine::App app(config, probe.Backends());
    scenes = app.scenes().buildOrder();
  }
  std::printf("%-24s %9s  %s\n", "scene", "smallest", "smallest target");
  for (const std::string& scene : scenes) {
    std::error_code ec;
    fs::remove_all(data, ec);
    fs::create_directories(data);
    std::ofstream(data / "privacypolicy.txt") << R"({"m_firstStart":false})";
    quenfold::TouchTargetReport report;
    {
      engine::LogCapture quiet;  // the scenes' own log lines are not the point here
      platform::headless::HeadlessBackend backend;
      backend.renderer.SetScreenSize(engine::ReferencePhone::kPixels);
      engine::AppConfig config;
      config.contentDir = contentDir;
      config.dataDir = data.string();
      config.ambientAnimations = false;  // measured still, where everything rests
      engine::App app(config, backend.Backends());
      if (!app.scenes().LoadSceneNow(scene)) {
        std::printf("%-24s cannot be loaded\n", scene.c_str());
        ++failing;
        continue;
      }
      app.Run(kSettleFrames);
      report = quenfold::MeasureTouchTargets(app.world(), app.pixelsPerMillimetre(),
                                             exact ? 0.0f : app.input().minimumTouchSize());
    }
    std::printf("%-24s %6.1f mm  %s\n", scene.c_str(),
                std::isfinite(report.smallestMm) ? static_cast<double>(report.smallestMm) : 0.0,
                report.smallestPath.c_str());
    const bool lenient = letOff.contains(scene);
    for (const std::string& problem : report.problems)
      std::printf("    %s%s\n", lenient ? "(let off) " : "", problem.c_str());
    if (!lenient && !report.problems.empty()) ++failing;
  }
  std::error_code ec;
  fs::remove_all(data, ec);
  std::printf("quenfold-targets: %d scene(s) with offences\n", failing);
  return failing ? 1 : 0;
}
