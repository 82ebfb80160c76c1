// The game executable. Until the desktop window exists it runs the headless game loop over the
// first scene of the build order (or --scene NAME) and reports what happened.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/app.h"
#include "engine/engine_types.h"
#include "engine/log.h"
#include "engine/type_registry.h"
#include "platform/headless/headless_backend.h"

namespace {

struct Options {
  std::string scene;
  std::string dataDir;
  int frames = 300;
};

bool ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string number;
    if (a == "--scene") {
      if (!value(o.scene)) return false;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return false;
    } else if (a == "--frames") {
      if (!value(number)) return false;
      o.frames = std::atoi(number.c_str());
    } else {
      std::fprintf(stderr, "unknown option %s\n", argv[i]);
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr, "usage: quenfold [--scene NAME] [--data-dir DIR] [--frames N]\n");
    return 2;
  }
  engine::RegisterEngineTypes(engine::TypeRegistry::Global());

  engine::AppConfig config;
  config.contentDir = QUENFOLD_CONTENT_DIR;
  config.manifestPath = QUENFOLD_MANIFEST_PATH;
  config.dataDir = engine::DataFolder::Choose(options.dataDir, "quenfold-data");
  platform::headless::HeadlessBackend backend;
  engine::App app(config, backend.Backends());

  engine::Log::Info("Quenfold: the desktop window is not there yet; running the headless game loop");
  std::string scene = options.scene;
  if (scene.empty() && !app.scenes().buildOrder().empty()) scene = app.scenes().buildOrder().front();
  if (scene.empty() || !app.scenes().LoadSceneNow(scene)) {
    engine::Log::Error("no scene to start");
    return 1;
  }
  // A scripted child taps the play button of the sample scene a few times.
  app.RunFrame();
  if (engine::Node* button = app.world().FindPath("Canvas/PlayButton")) {
    const engine::Vec2 at = button->rect().WorldPosition();
    for (long frame = 30; frame < options.frames; frame += 90) backend.input.Tap(frame, at);
  }
  const int frames = 1 + app.Run(options.frames - 1);
  engine::Log::Info("ran " + std::to_string(frames) + " frames (" + std::to_string(frames / 60.0) +
                    " s) of scene " + scene + "; sounds played: " + std::to_string(backend.audio.PlayLog().size()));
  return 0;
}
