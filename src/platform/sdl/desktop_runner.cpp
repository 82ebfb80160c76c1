#include "platform/sdl/desktop_runner.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <optional>
#include <string>

#include "engine/app.h"
#include "engine/data_folder.h"
#include "engine/log.h"
#include "engine/quit_signals.h"
#include "engine/temporary_folder.h"
#include "platform/headless/headless_backend.h"
#include "platform/sdl/curl_http_client.h"
#include "platform/sdl/font_set.h"
#include "platform/sdl/offscreen_loop.h"
#include "platform/sdl/replay_script.h"
#include "platform/sdl/sdl_audio_device.h"
#include "platform/sdl/sdl_clock.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_link_opener.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_session.h"
#include "platform/sdl/window_loop.h"

namespace platform::sdl {

namespace {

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

}  // namespace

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
  // SDL queues drawing and merges consecutive triangles of one texture into one GPU draw, but only
  // by default: naming a driver (SDL_RENDER_DRIVER) turns that off. The game makes no graphics
  // calls of its own behind SDL's back, so it always asks for the queue.
  SDL_SetHintWithPriority(SDL_HINT_RENDER_BATCHING, "1", SDL_HINT_DEFAULT);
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
  headless::FixedClock fixedClock(kOffscreenFrameDelta);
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

  // The network is the real one only in a window: an offscreen run (a replay, a screenshot) must not
  // depend on or contact any server, so its requests fail as without network.
  std::optional<CurlHttpClient> network;
  if (!offscreen) network.emplace();

  engine::QuitOnSignalInput input(offscreen ? static_cast<engine::InputSource&>(scripted) : windowInput);

  engine::AppConfig config;
  config.contentDir = options.contentDir;
  config.manifestPath = options.manifestPath;
  if (!options.analyticsLogPath.empty()) config.options["analytics-log"] = options.analyticsLogPath;
  config.ambientAnimations = options.ambientAnimations;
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
  backends.http = network && network->Available() ? &*network : nullptr;
  engine::App app(config, backends);
  app.SetKiosk(options.kiosk);
  engine::Log::Info("data folder: " + dataDir);
  engine::Log::Info("content: " + options.contentDir);

  std::string scene = options.scene;
  if (scene.empty() && !app.scenes().buildOrder().empty()) scene = app.scenes().buildOrder().front();
  if (scene.empty() || !app.scenes().LoadSceneNow(scene)) {
    engine::Log::Error(scene.empty() ? "no scene to start: content/build.json lists none"
                                     : "cannot start scene " + scene);
    return 1;
  }

  // Kiosk mode may also come from the saved settings, read while the first scene started.
  if (app.kiosk() && sdl.window && !options.fullscreen)
    SDL_SetWindowFullscreen(sdl.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  if (!offscreen) return RunWindowLoop(app, renderer, options, vsync);
  return RunOffscreenLoop(app, renderer, scripted, replay, options);
}

}  // namespace platform::sdl
