// quenfold-targets: plays every scene of the build order headless on the reference phone's screen
// (engine/physical_screen.h) and measures where a finger reaches each handled object (see
// touch_targets.h). Prints, per scene, the smallest target in millimetres and every offence; exits 1
// when a scene that is not let off has one, 2 for bad usage.
//
//   quenfold-targets [--content-dir DIR] [--exact] [--let-off SCENE]... [--scene SCENE [--tap OBJECT]...]...
//
// --exact measures the pictures themselves, without the touch areas the game extends them to (what a
// finger reached before those existed). --let-off names a scene whose offences are printed but do
// not fail the run. --scene measures only the scenes named; --tap taps an object in each of them
// first (in the order given, each followed by a second of play) through the game's own pointer
// dispatch, so what a tap opens is measured too. An object that is not there, or that no finger
// reaches, is bad usage.

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app.h"
#include "engine/log.h"
#include "engine/physical_screen.h"
#include "engine/type_registry.h"
#include "game_types.h"
#include "platform/headless/headless_backend.h"
#include "touch_targets.h"
#include "touch_targets_taps.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: quenfold-targets [--content-dir DIR] [--exact] [--let-off SCENE]... [--scene SCENE]... [--tap "
    "OBJECT]...\n"
    "  Measures every handled object of every scene on the reference phone (6.5\", 1080 x 2340, 396 ppi):\n"
    "  at least 15 mm on its short side, 3 mm from its neighbours, nothing in the bottom 12 mm.\n"
    "  --scene measures only the scenes named; --tap OBJECT taps that object first (a name, or the end of\n"
    "  its path: Wardrobe/Door), in order, each followed by a second of play.\n";

// Frames run before measuring: the scenes' entrance animations have settled by then.
constexpr int kSettleFrames = 90;
// Frames after each tap: a second of play, for what the tap starts (a door swinging open) to finish.
constexpr int kFramesAfterTap = 60;

struct SceneMeasure {
  bool loaded = false;
  std::string tapProblem;  // why the taps asked for could not be made (empty when they were)
  quenfold::TouchTargetReport report;
};

// Starts `scene` from a fresh data folder (the terms accepted, as after a first start), lets it
// settle, makes `taps` and measures it.
SceneMeasure MeasureScene(const std::string& contentDir, const fs::path& data, const std::string& scene,
                          const std::vector<std::string>& taps, bool exact) {
  std::error_code ec;
  fs::remove_all(data, ec);
  fs::create_directories(data);
  std::ofstream(data / "privacypolicy.txt") << R"({"m_firstStart":false})";
  SceneMeasure measured;
  engine::LogCapture quiet;  // the scenes' own log lines are not the point here
  platform::headless::HeadlessBackend backend;
  backend.renderer.SetScreenSize(engine::ReferencePhone::kPixels);
  engine::AppConfig config;
  config.contentDir = contentDir;
  config.dataDir = data.string();
  config.ambientAnimations = false;  // measured still, where everything rests
  engine::App app(config, backend.Backends());
  if (!app.scenes().LoadSceneNow(scene)) return measured;
  measured.loaded = true;
  app.Run(kSettleFrames);
  measured.tapProblem = quenfold::TapInTurn(
      app, taps, [&](engine::Vec2 at) { backend.input.Tap(backend.input.NextFrame(), at); }, kFramesAfterTap);
  if (measured.tapProblem.empty())
    measured.report = quenfold::MeasureTouchTargets(app.world(), app.pixelsPerMillimetre(),
                                                    exact ? 0.0f : app.input().minimumTouchSize());
  return measured;
}

}  // namespace

int main(int argc, char** argv) {
  std::string contentDir = QUENFOLD_CONTENT_DIR;
  bool exact = false;
  std::set<std::string, std::less<>> letOff;
  std::vector<std::string> onlyScenes;
  std::vector<std::string> taps;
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
    if ((arg == "--content-dir" || arg == "--let-off" || arg == "--scene" || arg == "--tap") &&
        i + 1 < argc) {
      const std::string value = argv[++i];
      if (arg == "--content-dir")
        contentDir = value;
      else if (arg == "--let-off")
        letOff.insert(value);
      else if (arg == "--scene")
        onlyScenes.push_back(value);
      else
        taps.push_back(value);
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
  if (!taps.empty() && onlyScenes.empty()) {
    std::fprintf(stderr, "quenfold-targets: --tap needs the --scene it is made in\n%s", kUsage);
    return 2;
  }
  for (const std::string& scene : onlyScenes)
    if (std::find(scenes.begin(), scenes.end(), scene) == scenes.end()) {
      std::fprintf(stderr, "quenfold-targets: no scene %s in the build order\n", scene.c_str());
      return 2;
    }
  if (!onlyScenes.empty()) scenes = onlyScenes;
  std::printf("%-24s %9s  %s\n", "scene", "smallest", "smallest target");
  for (const std::string& scene : scenes) {
    const SceneMeasure measured = MeasureScene(contentDir, data, scene, taps, exact);
    if (!measured.tapProblem.empty()) {
      std::fprintf(stderr, "quenfold-targets: in %s, %s\n", scene.c_str(), measured.tapProblem.c_str());
      std::error_code ec;
      fs::remove_all(data, ec);
      return 2;
    }
    std::string shown = scene;
    for (const std::string& tap : taps) shown += " +" + tap;
    if (!measured.loaded) {
      std::printf("%-24s cannot be loaded\n", shown.c_str());
      ++failing;
      continue;
    }
    const quenfold::TouchTargetReport& report = measured.report;
    std::printf("%-24s %6.1f mm  %s\n", shown.c_str(),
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
