#include "platform/sdl/desktop_runner.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/app.h"
#include "engine/data_folder.h"
#include "engine/log.h"
#include "engine/quit_signals.h"
#include "engine/temporary_folder.h"
#include "platform/headless/headless_backend.h"
#include "platform/sdl/font_set.h"
#include "platform/sdl/replay_script.h"
#include "platform/sdl/sdl_audio_device.h"
#include "platform/sdl/sdl_clock.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_link_opener.h"
#include "platform/sdl/sdl_renderer.h"

namespace platform::sdl {

namespace {

constexpr float kFixedDelta = 1.0f / 60.0f;
constexpr int kMaxSize = 8192;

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

bool ParseSize(std::string_view text, int& w, int& h) {
  const size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return false;
  long lw = 0, lh = 0;
  if (!ParseLong(text.substr(0, x), lw) || !ParseLong(text.substr(x + 1), lh)) return false;
  if (lw < 1 || lh < 1 || lw > kMaxSize || lh > kMaxSize) return false;
  w = static_cast<int>(lw);
  h = static_cast<int>(lh);
  return true;
}

// Offscreen links are only reported: a replay must never start a browser.
int ReportLinkOnly(const char* url) {
  engine::Log::Info(std::string("offscreen: a link would open here: ") + url);
  return 0;
}

std::string PlatformDataFolder() {
  char* pref = SDL_GetPrefPath("Quenfold", "Quenfold");
  if (!pref) {
    engine::Log::Warning(std::string("no per-user data folder (") + SDL_GetError() +
                         "); saving in ./quenfold-data");
    return "quenfold-data";
  }
  std::string path = pref;
  SDL_free(pref);
  return path;
}

// Everything SDL that is set up for a run, released in the right order on every path out.
struct SdlSession {
  bool sdl = false, ttf = false, img = false;
  SDL_Window* window = nullptr;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  ~SdlSession() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    if (window) SDL_DestroyWindow(window);
    if (ttf) TTF_Quit();
    if (img) IMG_Quit();
    if (sdl) SDL_Quit();
  }
};

double MillisecondsSince(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

void ReportFirstFrame(const DesktopOptions& options) {
  const double unix =
      std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  char line[160];
  std::snprintf(line, sizeof line, "startup: first frame presented %.1f ms after start (unix time %.6f)",
                MillisecondsSince(options.started), unix);
  engine::Log::Info(line);
}

}  // namespace

const char* DesktopUsage() {
  return "usage: quenfold [--scene NAME] [--data-dir DIR] [--content-dir DIR] [--fullscreen] [--size WxH]\n"
         "                [--screenshot PATH [--after SECONDS]] [--replay FILE] [--frames N] [--headless]\n";
}

bool ParseDesktopOptions(int argc, const char* const* argv, DesktopOptions& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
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
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else {
      error = "unknown option " + std::string(a);
      return false;
    }
  }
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

int RunDesktop(const DesktopOptions& options) {
  const bool offscreen = options.offscreen();
  // SIGINT and SIGTERM end the game like a closed window (saved first). SDL is told to leave the
  // signals alone, so they take this one path in the window and offscreen alike.
  const engine::QuitSignals quitSignals;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");

  ReplayScript replay;
  if (!options.replayPath.empty()) {
    std::string error;
    if (!replay.Load(options.replayPath, error)) {
      engine::Log::Error("replay refused: " + error);
      return 1;
    }
  }
  int width = options.width, height = options.height;
  if (!options.replayPath.empty() && !options.sizeGiven) {
    width = static_cast<int>(replay.size().x);
    height = static_cast<int>(replay.size().y);
  }

  SdlSession sdl;
  // Offscreen needs no video subsystem at all: the software renderer draws into a plain surface.
  const Uint32 subsystems = offscreen ? 0 : SDL_INIT_VIDEO | SDL_INIT_EVENTS;
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (SDL_Init(subsystems) != 0) {
    engine::Log::Error(std::string("cannot start SDL: ") + SDL_GetError() +
                       (offscreen ? "" : " (no display? --screenshot PATH draws offscreen)"));
    return 1;
  }
  sdl.sdl = true;
  IMG_Init(IMG_INIT_PNG);
  sdl.img = true;
  if (TTF_Init() != 0) {
    engine::Log::Error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
    return 1;
  }
  sdl.ttf = true;

  bool vsync = false;
  if (offscreen) {
    sdl.surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (sdl.surface) sdl.renderer = SDL_CreateSoftwareRenderer(sdl.surface);
    if (!sdl.renderer) {
      engine::Log::Error(std::string("cannot make the offscreen renderer: ") + SDL_GetError());
      return 1;
    }
  } else {
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    sdl.window =
        SDL_CreateWindow("Quenfold", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!sdl.window) {
      engine::Log::Error(std::string("cannot open the window: ") + SDL_GetError());
      return 1;
    }
    SDL_SetWindowMinimumSize(sdl.window, 180, 320);
    sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!sdl.renderer) sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl.renderer) {
      engine::Log::Error(std::string("cannot make a renderer for the window: ") + SDL_GetError());
      return 1;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(sdl.renderer, &info) == 0) {
      vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
      engine::Log::Info(std::string("window: ") + info.name + " renderer" + (vsync ? ", vsync" : ""));
    }
  }

  // --- the backends (declared before the App, so they outlive it) ---
  FontSet fonts;
  SdlRenderer renderer(sdl.renderer, fonts);
  headless::FixedClock fixedClock(kFixedDelta);
  SdlClock realClock;
  headless::ScriptedInput scripted;
  SdlInput windowInput(sdl.window, sdl.renderer);
  headless::SimulatedAudioDevice silentAudio;
  SdlAudioDevice mixer;
  engine::AudioDevice* audio = &silentAudio;
  if (!offscreen) {
    std::string why;
    if (mixer.Open(why))
      audio = &mixer;
    else
      engine::Log::Warning("audio: " + why + "; the game runs silent");
  }
  SdlLinkOpener links(offscreen ? SdlLinkOpener::OpenFunction(&ReportLinkOnly)
                                : SdlLinkOpener::OpenFunction());

  engine::QuitOnSignalInput input(offscreen ? static_cast<engine::InputSource&>(scripted) : windowInput);

  engine::AppConfig config;
  config.contentDir = options.contentDir;
  config.manifestPath = options.manifestPath;
  std::string dataDir = engine::DataFolder::Choose(options.dataDir, "");
  // An offscreen run without a data folder keeps its saved state in a fresh temporary folder, so a
  // replay starts from the same state each time, never touches the player's own saves, and leaves
  // nothing behind (the folder goes after the application).
  std::optional<engine::TemporaryFolder> scratch;
  if (dataDir.empty() && offscreen) {
    scratch.emplace("quenfold-data");
    dataDir = scratch->path().empty() ? "quenfold-data" : scratch->path();
  }
  if (dataDir.empty()) dataDir = PlatformDataFolder();
  config.dataDir = dataDir;

  engine::Backends backends;
  backends.input = &input;
  backends.clock = offscreen ? static_cast<engine::Clock*>(&fixedClock) : &realClock;
  backends.renderer = &renderer;
  backends.audio = audio;
  backends.links = &links;
  engine::App app(config, backends);
  engine::Log::Info("data folder: " + dataDir);

  std::string scene = options.scene;
  if (scene.empty() && !app.scenes().buildOrder().empty()) scene = app.scenes().buildOrder().front();
  if (scene.empty() || !app.scenes().LoadSceneNow(scene)) {
    engine::Log::Error(scene.empty() ? "no scene to start: content/build.json lists none"
                                     : "cannot start scene " + scene);
    return 1;
  }

  if (!offscreen) {
    const uint64_t frequency = SDL_GetPerformanceFrequency();
    const uint64_t frameTicks = frequency / 60;
    uint64_t frameStart = SDL_GetPerformanceCounter();
    bool reported = false;
    for (;;) {
      const bool running = app.RunFrame();
      if (!reported && renderer.framesPresented() > 0) {
        ReportFirstFrame(options);
        reported = true;
      }
      if (!running || (options.frames >= 0 && app.frameCount() >= options.frames)) break;
      // Without vsync (or when an unchanged picture was not presented) the loop would spin as fast
      // as it can: hold it near 60 frames a second.
      if (!vsync || !renderer.presentedLastFrame()) {
        const uint64_t spent = SDL_GetPerformanceCounter() - frameStart;
        if (spent < frameTicks) SDL_Delay(static_cast<Uint32>((frameTicks - spent) * 1000 / frequency));
      }
      frameStart = SDL_GetPerformanceCounter();
    }
    app.End();  // after a frame limit as after a quit: every persister is saved
    return 0;
  }

  // --- offscreen: fixed frame time, scripted input, screenshots ---
  replay.Schedule(scripted, kFixedDelta);
  const std::vector<ReplayScript::Screenshot> shots = replay.Screenshots(kFixedDelta);
  long frames = std::max(1L, replay.LastFrame(kFixedDelta) + 1);
  if (!options.screenshotPath.empty() && options.afterGiven)
    frames = std::max(frames, static_cast<long>(ReplayScript::FramesFor(options.after, kFixedDelta)));
  if (options.frames >= 0) frames = std::min(frames, std::max(1L, options.frames));
  size_t nextShot = 0;
  int failures = 0;
  for (long f = 0; f < frames; ++f) {
    const bool running = app.RunFrame();
    if (f == 0) ReportFirstFrame(options);
    for (; nextShot < shots.size() && shots[nextShot].frame <= f; ++nextShot) {
      if (renderer.SavePng(shots[nextShot].path))
        engine::Log::Info("screenshot " + shots[nextShot].path + " (frame " + std::to_string(f) +
                          ", t = " + std::to_string(f * static_cast<double>(kFixedDelta)) + " s)");
      else
        ++failures;
    }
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
