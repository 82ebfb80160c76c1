// quenfold-targets: plays every scene of the build order headless on two phone shapes, the reference
// phone's tall screen (engine/physical_screen.h) and a shorter 16:9 one, and measures where a finger
// reaches each handled object (see touch_targets.h). The canvas keeps its width, so on the 16:9
// screen the same layout has less height around it: what sits near the bottom comes nearer the
// edge. Prints, per scene and shape, the smallest target in millimetres and every offence; exits 1
// when a scene that is not let off has one on either shape, 2 for bad usage.
//
//   quenfold-targets [--content-dir DIR] [--exact] [--list] [--let-off SCENE]... [--scene SCENE [--tap
//   OBJECT]...]...
//
// --list prints every target with its size and where its pictures are (millimetres from the
// bottom left). --exact measures the pictures themselves, without the touch areas the game extends them to
// (what a finger reached before those existed). --let-off names a scene whose offences are printed but do not
// fail the run; SCENE@SHAPE ("dressup@16:9") lets it off on that shape only. --scene measures only the scenes
// named; --tap taps an object in each of them first (in the order given, each followed by a second of play)
// through the game's own pointer dispatch, so what a tap opens is measured too. An object that is not there,
// or that no finger reaches, is bad usage.

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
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
    "usage: quenfold-targets [--content-dir DIR] [--exact] [--list] [--let-off SCENE]... [--scene SCENE]... "
    "[--tap "
    "OBJECT]...\n"
    "  Measures every handled object of every scene on two phones, the reference phone (6.5\", 1080 x 2340,\n"
    "  396 ppi) and a 16:9 one (1080 x 1920 at the same density, a 5.5\" phone's screen): at least 15 mm on\n"
    "  its short side, 3 mm from its neighbours, nothing in the bottom 12 mm.\n"
    "  --scene measures only the scenes named; --tap OBJECT taps that object first (a name, or the end of\n"
    "  its path: HatWardrobe/Door), in order, each followed by a second of play. --let-off SCENE prints a\n"
    "  scene's offences without failing; SCENE@16:9 (or @19.5:9) on that shape only.\n";

// Frames run before measuring: the scenes' entrance animations have settled by then.
constexpr int kSettleFrames = 90;
// Frames after each tap: a second of play, for what the tap starts (a door swinging open) to finish.
constexpr int kFramesAfterTap = 60;

// The screens every scene is measured on. Neither reports a density (as a desktop window does not),
// so each is taken at the reference phone's: its 1080 pixels across span the reference's 69 mm.
// The 16:9 one is the shape of the 5.5-inch 1080 x 1920 phones still handed down to children (a
// Xiaomi Redmi Note 4, 401 ppi: 68 x 122 mm, a percent smaller than measured here, less than the
// half-millimetre sampling).
struct PhoneShape {
  const char* name;
  engine::Vec2 pixels;
};
constexpr PhoneShape kPhoneShapes[] = {
    {"19.5:9", engine::ReferencePhone::kPixels},
    {"16:9", {1080.0f, 1920.0f}},
};

struct SceneMeasure {
  bool loaded = false;
  std::string tapProblem;  // why the taps asked for could not be made (empty when they were)
  quenfold::TouchTargetReport report;
  float pixelsPerMm = 1.0f;
};

// Starts `scene` from a fresh data folder (the terms accepted, as after a first start), lets it
// settle, makes `taps` and measures it.
SceneMeasure MeasureScene(const std::string& contentDir, const fs::path& data, const std::string& scene,
                          const std::vector<std::string>& taps, bool exact, engine::Vec2 screenPixels) {
  std::error_code ec;
  fs::remove_all(data, ec);
  fs::create_directories(data);
  std::ofstream(data / "privacypolicy.txt") << R"({"m_firstStart":false})";
  SceneMeasure measured;
  engine::LogCapture quiet;  // the scenes' own log lines are not the point here
  platform::headless::HeadlessBackend backend;
  backend.renderer.SetScreenSize(screenPixels);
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
  measured.pixelsPerMm = app.pixelsPerMillimetre();
  if (measured.tapProblem.empty())
    measured.report = quenfold::MeasureTouchTargets(app.world(), app.pixelsPerMillimetre(),
                                                    exact ? 0.0f : app.input().minimumTouchSize());
  return measured;
}

}  // namespace

int main(int argc, char** argv) {
  std::string contentDir = QUENFOLD_CONTENT_DIR;
  bool exact = false;
  bool list = false;
  std::set<std::string, std::less<>> letOff;
  std::vector<std::string> onlyScenes;
  std::vector<std::string> taps;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--exact" || arg == "--list") {
      (arg == "--exact" ? exact : list) = true;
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
  for (const std::string& off : letOff) {
    const size_t at = off.find('@');
    if (at == std::string::npos) continue;
    const std::string_view shape = std::string_view(off).substr(at + 1);
    if (std::none_of(std::begin(kPhoneShapes), std::end(kPhoneShapes),
                     [&](const PhoneShape& s) { return shape == s.name; })) {
      std::fprintf(stderr, "quenfold-targets: no phone shape %s in --let-off %s\n%s",
                   std::string(shape).c_str(), off.c_str(), kUsage);
      return 2;
    }
  }
  if (!onlyScenes.empty()) scenes = onlyScenes;
  std::printf("%-24s %-7s %9s  %s\n", "scene", "shape", "smallest", "smallest target");
  int failingOn[std::size(kPhoneShapes)] = {};
  for (const std::string& scene : scenes) {
    std::string shown = scene;
    for (const std::string& tap : taps) shown += " +" + tap;
    bool sceneFails = false;
    for (size_t shape = 0; shape < std::size(kPhoneShapes); ++shape) {
      const SceneMeasure measured =
          MeasureScene(contentDir, data, scene, taps, exact, kPhoneShapes[shape].pixels);
      if (!measured.tapProblem.empty()) {
        std::fprintf(stderr, "quenfold-targets: in %s (%s), %s\n", scene.c_str(), kPhoneShapes[shape].name,
                     measured.tapProblem.c_str());
        std::error_code ec;
        fs::remove_all(data, ec);
        return 2;
      }
      const char* shapeName = kPhoneShapes[shape].name;
      const bool lenient = letOff.contains(scene) || letOff.contains(scene + "@" + shapeName);
      if (!measured.loaded) {
        std::printf("%-24s %-7s cannot be loaded\n", shown.c_str(), shapeName);
        sceneFails = true;
        ++failingOn[shape];
        continue;
      }
      const quenfold::TouchTargetReport& report = measured.report;
      std::printf("%-24s %-7s %6.1f mm  %s\n", shape == 0 ? shown.c_str() : "", shapeName,
                  std::isfinite(report.smallestMm) ? static_cast<double>(report.smallestMm) : 0.0,
                  report.smallestPath.c_str());
      if (list)
        for (const quenfold::TouchTarget& t : report.targets)
          std::printf("    %-52s %5.1f x %5.1f mm, picture %.1f..%.1f x %.1f..%.1f mm\n", t.path.c_str(),
                      static_cast<double>(t.sizeMm.x), static_cast<double>(t.sizeMm.y),
                      static_cast<double>(t.picture.min.x / measured.pixelsPerMm),
                      static_cast<double>(t.picture.max.x / measured.pixelsPerMm),
                      static_cast<double>(t.picture.min.y / measured.pixelsPerMm),
                      static_cast<double>(t.picture.max.y / measured.pixelsPerMm));
      for (const std::string& problem : report.problems)
        std::printf("    %s%s\n", lenient ? "(let off) " : "", problem.c_str());
      if (!lenient && !report.problems.empty()) {
        sceneFails = true;
        ++failingOn[shape];
      }
    }
    failing += sceneFails;
  }
  std::error_code ec;
  fs::remove_all(data, ec);
  std::printf("quenfold-targets: %d scene(s) with offences", failing);
  for (size_t shape = 0; shape < std::size(kPhoneShapes); ++shape)
    std::printf("%s%s: %d", shape ? ", " : " (", kPhoneShapes[shape].name, failingOn[shape]);
  std::printf(")\n");
  return failing ? 1 : 0;
}
