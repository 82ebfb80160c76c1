// The game executable. By default it opens the game's window on SDL; --screenshot and --replay draw
// offscreen (no display needed); --headless runs the deterministic headless loop over the first scene
// of the build order (or --scene NAME) and reports what happened. desktop_options.h lists the flags.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/app.h"
#include "engine/content_location.h"
#include "engine/log.h"
#include "engine/quit_signals.h"
#include "engine/temporary_folder.h"
#include "engine/type_registry.h"
#include "game_types.h"
#include "platform/headless/headless_backend.h"
#include "platform/sdl/desktop_runner.h"

namespace {

int RunHeadless(const platform::sdl::DesktopOptions& options) {
  const long totalFrames = options.frames >= 0 ? options.frames : 300;
  const engine::QuitSignals quitSignals;
  engine::AppConfig config;
  config.contentDir = options.contentDir;
  config.manifestPath = options.manifestPath;
  if (!options.analyticsLogPath.empty()) config.options["analytics-log"] = options.analyticsLogPath;
  config.ambientAnimations = options.ambientAnimations;
  config.dataDir = engine::DataFolder::Choose(options.dataDir, "");
  // Declared before the application, so the folder is removed only after the application is gone.
  std::optional<engine::TemporaryFolder> scratch;
  if (config.dataDir.empty()) {
    scratch.emplace("quenfold-data");
    config.dataDir = scratch->path().empty() ? "quenfold-data" : scratch->path();
  }
  platform::headless::HeadlessBackend backend;
  engine::QuitOnSignalInput input(backend.input);
  engine::Backends backends = backend.Backends();
  backends.input = &input;
  engine::App app(config, backends);

  engine::Log::Info("Quenfold: running the headless game loop");
  std::string scene = options.scene;
  if (scene.empty() && !app.scenes().buildOrder().empty()) scene = app.scenes().buildOrder().front();
  if (scene.empty() || !app.scenes().LoadSceneNow(scene)) {
    engine::Log::Error("no scene to start");
    return 1;
  }
  // A scripted child taps the scene's play button (the menu's and the sample scene's) a few times.
  app.RunFrame();
  if (engine::Node* button = app.world().FindPath("Canvas/PlayButton")) {
    const engine::Vec2 at = button->rect().WorldPosition();
    for (long frame = 30; frame < totalFrames; frame += 90) backend.input.Tap(frame, at);
  }
  const int frames = 1 + app.Run(static_cast<int>(totalFrames) - 1);
  app.End();  // after the last frame as after a quit: every persister is saved
  engine::Log::Info("ran " + std::to_string(frames) + " frames (" + std::to_string(frames / 60.0) +
                    " s), started in scene " + scene + ", ended in " + app.scenes().activeScene() +
                    "; sounds played: " + std::to_string(backend.audio.PlayLog().size()));
  return 0;
}

// The content next to the executable (an installed or unpacked tree, wherever it was moved), then
// where this build installs it, then the source tree the build came from.
void ChooseContent(const char* argv0, platform::sdl::DesktopOptions& options) {
  const std::filesystem::path exeFolder = engine::ExecutableFolder(argv0);
  const engine::ContentLocation candidates[] = {
      exeFolder.empty() ? engine::ContentLocation{}
                        : engine::InstalledContent(exeFolder / QUENFOLD_DATA_DIR_FROM_BIN),
      engine::InstalledContent(QUENFOLD_INSTALLED_DATA_DIR),
      {QUENFOLD_CONTENT_DIR, QUENFOLD_MANIFEST_PATH},
  };
  const std::optional<engine::ContentLocation> found = engine::FindContent(candidates);
  // Nothing found: the source tree's path, so the error names the place a build expects.
  const engine::ContentLocation& chosen = found ? *found : candidates[2];
  options.contentDir = chosen.contentDir;
  options.manifestPath = chosen.manifestPath;
}

}  // namespace

int main(int argc, char** argv) {
  platform::sdl::DesktopOptions options;
  options.started = std::chrono::steady_clock::now();
  std::string error;
  if (!platform::sdl::ParseDesktopOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "quenfold: %s\n%s", error.c_str(), platform::sdl::DesktopUsage());
    return 2;
  }
  if (options.help) {
    std::fputs(platform::sdl::DesktopUsage(), stdout);
    return 0;
  }
  if (options.contentDir.empty()) ChooseContent(argc > 0 ? argv[0] : nullptr, options);
  quenfold::RegisterGameTypes(engine::TypeRegistry::Global());
  return options.headless ? RunHeadless(options) : platform::sdl::RunDesktop(options);
}
