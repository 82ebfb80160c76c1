// The monkey soak: plays scenes of the game headless with a child's random input (monkey_child.h)
// through the real input dispatch, follows the scene changes the game makes and forces some of its
// own, restarts the game on the same data folder when it quits (the saved state is loaded again),
// and checks that nothing it does makes the game log an error or a warning about its saved files,
// that no log line comes back nearly every frame and that resident memory stays flat.
// A crash or a sanitizer report ends the process; the seed and scene printed before it replay it.
//
//   quenfold-monkey [--seed N] [--frames N] (--scene NAME | --all) [--offscreen] [--stay] [--first-start]
//                   [--screenshot PATH] [--content-dir DIR] [--rss-margin-mb M] [--load-every N]
//                   [--verbose]
//
// --all plays every scene of content/build.json and every other scene file in content/scenes, each
// for --frames frames from a fresh temporary data folder, with a seed of its own derived from --seed
// (printed, so one scene can be replayed alone with --scene). --offscreen draws every frame with the
// real SDL software renderer (slower; for peak memory), otherwise nothing is drawn to pixels.
// --stay forces no other scene and brings the game back to the scene a second after it leaves it
// (to measure one scene). --first-start leaves the data folder empty, so the game starts with its
// privacy panel (otherwise the folder says it was accepted). --screenshot PATH (with --offscreen)
// keeps the last frame drawn as a PNG. --load-every N: the monkey forces a scene change (or a quick
// burst of them) every N frames on average (default 1500).
// Exit status: 0 clean, 1 a finding, 2 bad usage.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/app.h"
#include "engine/log.h"
#include "engine/temporary_folder.h"
#include "engine/type_registry.h"
#include "game_types.h"
#include "monkey_child.h"
#include "monkey_watch.h"
#include "platform/headless/headless_backend.h"
#include "platform/sdl/font_set.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_session.h"

#if defined(__SANITIZE_ADDRESS__)
// Freed memory is held back by AddressSanitizer to catch late uses; a small quarantine keeps that
// from looking like growth to the resident memory check. The environment's ASAN_OPTIONS still win.
extern "C" const char* __asan_default_options() {
  return "quarantine_size_mb=32";
}
#endif

namespace {

namespace fs = std::filesystem;

struct MonkeyOptions {
  uint64_t seed = 0;
  bool seedGiven = false;
  long frames = 3000;
  std::string scene;
  bool all = false;
  bool offscreen = false;
  bool stay = false;
  bool firstStart = false;  // leave the privacy panel a fresh data folder shows
  std::string screenshot;   // with --offscreen: the last frame of each scene's run, as a PNG
  bool verbose = false;
  long rssMarginMb = 24;
  int loadEvery = 1500;  // frames between the scene changes the monkey forces, on average
  std::string contentDir = QUENFOLD_CONTENT_DIR;
  std::string manifestPath = QUENFOLD_MANIFEST_PATH;
};

const char* const kUsage =
    "usage: quenfold-monkey [--seed N] [--frames N] (--scene NAME | --all) [--offscreen] [--stay]\n"
    "                       [--first-start]\n"
    "                       [--screenshot PATH] [--content-dir DIR] [--rss-margin-mb M] [--load-every N]\n"
    "                       [--verbose]\n";

bool ParseOptions(int argc, char** argv, MonkeyOptions& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    try {
      if (a == "--seed" && value(v)) {
        o.seed = std::stoull(v);
        o.seedGiven = true;
      } else if (a == "--frames" && value(v)) {
        o.frames = std::stol(v);
      } else if (a == "--load-every" && value(v)) {
        o.loadEvery = std::max(1, std::stoi(v));
      } else if (a == "--rss-margin-mb" && value(v)) {
        o.rssMarginMb = std::stol(v);
      } else if (a == "--scene" && value(v)) {
        o.scene = v;
      } else if (a == "--content-dir" && value(v)) {
        o.contentDir = v;
        o.manifestPath.clear();
      } else if (a == "--all") {
        o.all = true;
      } else if (a == "--offscreen") {
        o.offscreen = true;
      } else if (a == "--screenshot" && value(v)) {
        o.screenshot = v;
      } else if (a == "--first-start") {
        o.firstStart = true;
      } else if (a == "--stay") {
        o.stay = true;
      } else if (a == "--verbose") {
        o.verbose = true;
      } else {
        return false;
      }
    } catch (const std::exception&) {
      return false;
    }
  }
  return o.frames > 0 && (o.all != !o.scene.empty());
}

// Every scene a player or a developer can start: the build order, then the other scene files.
std::vector<std::string> AllScenes(const MonkeyOptions& o, const std::vector<std::string>& buildOrder) {
  std::vector<std::string> scenes = buildOrder;
  std::vector<std::string> others;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(fs::path(o.contentDir) / "scenes", ec)) {
    if (e.path().extension() != ".json") continue;
    const std::string name = e.path().stem().string();
    if (std::find(scenes.begin(), scenes.end(), name) == scenes.end()) others.push_back(name);
  }
  std::sort(others.begin(), others.end());
  scenes.insert(scenes.end(), others.begin(), others.end());
  return scenes;
}

// One scene's seed, from the run's seed and the scene's place in the list (splitmix64).
uint64_t SceneSeed(uint64_t seed, size_t index) {
  uint64_t z = seed + 0x9E3779B97F4A7C15ull * (index + 1);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return (z ^ (z >> 31)) % 1000000000000ull;
}

// Where the scene's active objects are: the places a child's finger is drawn to.
void CollectTargets(const engine::Node& node, std::vector<engine::Vec2>& out) {
  if (!node.activeSelf()) return;
  out.push_back(node.rect().WorldPosition());
  for (const auto& child : node.children()) CollectTargets(*child, out);
}

// The real renderer drawing into a surface, for runs that measure the memory the pictures take.
struct OffscreenDrawing {
  platform::sdl::SdlSession sdl;
  platform::sdl::FontSet fonts;
  std::unique_ptr<platform::sdl::SdlRenderer> renderer;

  bool Start(int width, int height) {
    if (SDL_Init(0) != 0) return false;
    sdl.sdl = true;
    IMG_Init(IMG_INIT_PNG);
    sdl.img = true;
    if (TTF_Init() != 0) return false;
    sdl.ttf = true;
    sdl.surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (sdl.surface) sdl.renderer = SDL_CreateSoftwareRenderer(sdl.surface);
    if (!sdl.renderer) return false;
    renderer = std::make_unique<platform::sdl::SdlRenderer>(sdl.renderer, fonts);
    return true;
  }
  ~OffscreenDrawing() { renderer.reset(); }  // before the session releases SDL
};

struct SceneReport {
  long frames = 0;
  int restarts = 0;
  int forcedLoads = 0;
  long peakKb = 0;
  int findings = 0;
  std::map<std::string, int> visited;
  std::array<long, quenfold::kChildGestureCount> gestures{};
};

class SceneSoak {
 public:
  SceneSoak(const MonkeyOptions& o, const std::vector<std::string>& scenes, std::string scene, uint64_t seed)
      : m_o(o), m_scenes(scenes), m_scene(std::move(scene)), m_seed(seed), m_random(seed) {}

  SceneReport Run();

 private:
  void Finding(long frame, const std::string& what);
  void Watch(long frame, engine::LogCapture& capture);
  // Sometimes asks for another scene, once or a few times in quick succession.
  void MaybeForceSceneChange(engine::App& app, long frame);

  const MonkeyOptions& m_o;
  const std::vector<std::string>& m_scenes;
  std::string m_scene;
  uint64_t m_seed;
  std::mt19937_64 m_random;
  SceneReport m_report;
  quenfold::RepeatedLineWatch m_repeats;
  std::map<std::string, bool, std::less<>> m_printed;
  long m_forceAt = -1;
  int m_forceLeft = 0;
};

void SceneSoak::Finding(long frame, const std::string& what) {
  ++m_report.findings;
  std::printf(
      "monkey: FINDING in %s at frame %ld: %s\n  replay: quenfold-monkey --scene %s --seed %llu --frames "
      "%ld\n",
      m_scene.c_str(), frame, what.c_str(), m_scene.c_str(), static_cast<unsigned long long>(m_seed),
      frame + 1);
  std::fflush(stdout);
}

void SceneSoak::Watch(long frame, engine::LogCapture& capture) {
  for (const engine::LogLine& line : capture.Lines()) {
    if (line.level == engine::LogLevel::Info && !m_o.verbose) continue;
    // Each warning or error is shown the first time, so a run's log stays readable.
    const bool first = m_printed.emplace(line.text, true).second;
    if (first || m_o.verbose)
      std::fprintf(stderr, "[frame %ld] %s%s\n", frame,
                   line.level == engine::LogLevel::Error     ? "error: "
                   : line.level == engine::LogLevel::Warning ? "warning: "
                                                             : "",
                   line.text.c_str());
    if (first && quenfold::IsFaultLine(line)) Finding(frame, "logged: \"" + line.text + "\"");
  }
  for (const auto& found : m_repeats.Frame(frame, capture.Lines()))
    Finding(frame, "a log line repeated in " + std::to_string(found.framesSeen) +
                       " of the last 200 frames: \"" + found.line + "\"");
  capture.Clear();
}

void SceneSoak::MaybeForceSceneChange(engine::App& app, long frame) {
  if (m_o.stay) {
    // A second after the game left the scene (a button, the back key), it is brought back.
    if (app.scenes().activeScene() == m_scene || app.scenes().HasPendingLoad()) {
      m_forceAt = -1;
    } else if (m_forceAt < 0) {
      m_forceAt = frame + 60;
    } else if (frame >= m_forceAt) {
      app.scenes().LoadScene(m_scene);
      ++m_report.forcedLoads;
      m_forceAt = -1;
    }
    return;
  }
  if (m_forceLeft == 0 && std::uniform_int_distribution<int>(0, m_o.loadEvery - 1)(m_random) == 0) {
    m_forceLeft = std::uniform_int_distribution<int>(1, 3)(m_random);
    m_forceAt = frame;
  }
  if (m_forceLeft == 0 || frame < m_forceAt) return;
  // Half the time back to the scene being soaked, so it gets most of the frames.
  const bool home = std::uniform_int_distribution<int>(0, 1)(m_random) == 0;
  const std::string& to =
      home ? m_scene : m_scenes[std::uniform_int_distribution<size_t>(0, m_scenes.size() - 1)(m_random)];
  app.scenes().LoadScene(to);
  ++m_report.forcedLoads;
  --m_forceLeft;
  m_forceAt = frame + std::uniform_int_distribution<int>(1, 10)(m_random);
}

SceneReport SceneSoak::Run() {
  std::printf("monkey: scene %s, seed %llu, %ld frames\n", m_scene.c_str(),
              static_cast<unsigned long long>(m_seed), m_o.frames);
  std::fflush(stdout);
  engine::LogCapture capture;
  // A fresh data folder for the scene: never the player's, the same start every time.
  engine::TemporaryFolder data("quenfold-monkey");
  if (data.path().empty()) {
    Finding(0, "no temporary data folder");
    return m_report;
  }
  // A fresh folder shows the privacy panel over everything until a grown-up accepts it; the child
  // plays the game behind it unless the run asks for the very first start.
  if (!m_o.firstStart) {
    std::FILE* accepted = std::fopen((fs::path(data.path()) / "privacypolicy.txt").c_str(), "w");
    if (accepted) {
      std::fputs(R"({"m_firstStart":false})", accepted);
      std::fclose(accepted);
    }
  }
  std::optional<OffscreenDrawing> drawing;
  if (m_o.offscreen) {
    drawing.emplace();
    if (!drawing->Start(450, 800)) {
      Finding(0, std::string("no offscreen renderer: ") + SDL_GetError());
      return m_report;
    }
  }
  quenfold::MemoryTrend memory(std::min(m_o.frames / 3, 1500L), m_o.rssMarginMb * 1024);
  std::string startScene = m_scene;
  long frame = 0;
  std::vector<engine::Vec2> targets;
  while (frame < m_o.frames) {
    platform::headless::HeadlessBackend backend;
    engine::Backends backends = backend.Backends();
    if (drawing) backends.renderer = drawing->renderer.get();
    engine::AppConfig config;
    config.contentDir = m_o.contentDir;
    config.manifestPath = m_o.manifestPath;
    config.dataDir = data.path();
    engine::App app(config, backends);
    if (!app.scenes().LoadSceneNow(startScene)) {
      Watch(frame, capture);
      Finding(frame, "scene " + startScene + " does not start");
      break;
    }
    const engine::Vec2 screen = backends.renderer->ScreenSize();
    quenfold::MonkeyChild child(m_random, backend.input, screen);
    bool running = true;
    while (running && frame < m_o.frames) {
      if (child.busyUntil() < backend.input.NextFrame()) {
        targets.clear();
        for (const auto& root : app.world().roots()) CollectTargets(*root, targets);
        if (child.Plan(targets)) ++m_report.gestures[static_cast<size_t>(child.lastGesture())];
      }
      MaybeForceSceneChange(app, frame);
      running = app.RunFrame();
      ++m_report.visited[app.scenes().activeScene()];
      Watch(frame, capture);
      if (frame % 30 == 0) memory.Sample(frame, quenfold::ResidentKb());
      if (frame % 1000 == 0) {
        backend.input.DropDelivered();
        if (frame > 0 && m_o.verbose)
          std::printf("monkey: %s frame %ld, in %s, %ld MB resident\n", m_scene.c_str(), frame,
                      app.scenes().activeScene().c_str(), quenfold::ResidentKb() / 1024);
      }
      ++frame;
    }
    // The game quit (the back key on the menu, a close): it starts again on the same saved state, in
    // the scene it ended in.
    if (!app.scenes().activeScene().empty()) startScene = app.scenes().activeScene();
    app.End();
    if (drawing && !m_o.screenshot.empty()) drawing->renderer->SavePng(m_o.screenshot);
    Watch(frame, capture);
    if (!running) ++m_report.restarts;
  }
  m_report.frames = frame;
  m_report.peakKb = memory.peakKb();
  if (const std::optional<long> growth = memory.SteadyGrowthKb())
    Finding(frame,
            "resident memory grew steadily by " + std::to_string(*growth / 1024) + " MB after warm-up");
  return m_report;
}

void PrintReport(const std::string& scene, const SceneReport& r, double seconds) {
  std::printf(
      "monkey: %s: %ld frames in %.1f s, %d restarts, %d forced loads, peak %ld MB resident, %d findings\n",
      scene.c_str(), r.frames, seconds, r.restarts, r.forcedLoads, r.peakKb / 1024, r.findings);
  std::string gestures, visited;
  for (int g = 0; g < quenfold::kChildGestureCount; ++g)
    gestures += std::string(g ? ", " : "") +
                std::string(quenfold::ChildGestureName(static_cast<quenfold::ChildGesture>(g))) + " " +
                std::to_string(r.gestures[static_cast<size_t>(g)]);
  for (const auto& [name, frames] : r.visited)
    visited += (visited.empty() ? "" : ", ") + name + " " + std::to_string(frames);
  std::printf("  gestures: %s\n  frames per scene: %s\n", gestures.c_str(), visited.c_str());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  MonkeyOptions o;
  if (!ParseOptions(argc, argv, o)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  if (!o.seedGiven)
    o.seed =
        static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) % 1000000000ull;
  quenfold::RegisterGameTypes(engine::TypeRegistry::Global());

  std::vector<std::string> buildOrder;
  {
    engine::LogCapture quiet;
    platform::headless::HeadlessBackend backend;
    engine::AppConfig config;
    config.contentDir = o.contentDir;
    config.manifestPath = o.manifestPath;
    engine::TemporaryFolder data("quenfold-monkey");
    config.dataDir = data.path();
    engine::App app(config, backend.Backends());
    buildOrder = app.scenes().buildOrder();
  }
  const std::vector<std::string> scenes = AllScenes(o, buildOrder);
  if (scenes.empty()) {
    std::fprintf(stderr, "quenfold-monkey: no scenes in %s\n", o.contentDir.c_str());
    return 2;
  }
  std::printf("monkey: seed %llu (replay: quenfold-monkey --seed %llu --frames %ld %s)\n",
              static_cast<unsigned long long>(o.seed), static_cast<unsigned long long>(o.seed), o.frames,
              o.all ? "--all" : ("--scene " + o.scene).c_str());
  std::vector<std::string> toPlay = o.all ? scenes : std::vector<std::string>{o.scene};
  int findings = 0;
  long frames = 0;
  long peakKb = 0;
  for (size_t i = 0; i < toPlay.size(); ++i) {
    const uint64_t seed = o.all ? SceneSeed(o.seed, i) : o.seed;
    const auto started = std::chrono::steady_clock::now();
    SceneSoak soak(o, scenes, toPlay[i], seed);
    const SceneReport report = soak.Run();
    PrintReport(toPlay[i], report,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    findings += report.findings;
    frames += report.frames;
    peakKb = std::max(peakKb, report.peakKb);
  }
  std::printf("monkey: %zu scenes, %ld frames, peak %ld MB resident, %d findings\n", toPlay.size(), frames,
              peakKb / 1024, findings);
  return findings == 0 ? 0 : 1;
}
