#pragma once
// The game's real content (the content folder next to this source's folder), every layer's types
// registered as the executable registers them, started over the backends a benchmark gives, with an
// empty scratch data folder of this process ("quenfold_<name>_bench_<pid>" in the temporary folder),
// removed again when the game goes. Info lines are not printed, so they do not mix with the figures.
//
// A benchmark's scene derives from RealContentGame (or HeadlessRealContentGame) and loads its scene
// with LoadOrAbort in its own constructor; `app` and, headless, `backend` are its to drive.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/game_types.h"
#include "engine/app.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/type_registry.h"
#include "platform/headless/headless_backend.h"

namespace bench {

struct RealContentGame {
  std::filesystem::path content = std::filesystem::path(__FILE__).parent_path().parent_path() / "content";
  std::filesystem::path data;
  std::unique_ptr<engine::App> app;

  RealContentGame(const std::string& name, engine::Backends backends)
      : data(std::filesystem::temp_directory_path() /
             ("quenfold_" + name + "_bench_" + std::to_string(getpid()))) {
    engine::Log::SetPrintInfo(false);
    std::filesystem::remove_all(data);
    quenfold::RegisterGameTypes(engine::TypeRegistry::Global());
    engine::AppConfig config;
    config.contentDir = content.string();
    config.dataDir = data.string();
    app = std::make_unique<engine::App>(config, backends);
  }
  ~RealContentGame() {
    app.reset();
    std::filesystem::remove_all(data);
  }
  RealContentGame(const RealContentGame&) = delete;
  RealContentGame& operator=(const RealContentGame&) = delete;

  // A benchmark cannot measure a scene that did not load: it stops the program.
  void LoadOrAbort(const std::string& scene) {
    if (!app->scenes().LoadSceneNow(scene)) std::abort();
  }
  // The behaviour T of the node at `path` under the scene's objects (Canvas/Main/Objects), or null.
  template <class T>
  T* Find(const std::string& path) {
    engine::Node* n = app->world().FindPath("Canvas/Main/Objects/" + path);
    return n ? n->GetBehaviour<T>() : nullptr;
  }
};

// The headless platform, made (with its frame time) before the game that plays on it and gone after.
struct HeadlessPlatform {
  platform::headless::HeadlessBackend backend;
  explicit HeadlessPlatform(float dt) { backend.clock.SetDelta(dt); }
};

// The real content played headless, `dt` seconds a frame.
struct HeadlessRealContentGame : HeadlessPlatform, RealContentGame {
  explicit HeadlessRealContentGame(const std::string& name, float dt = 1.0f / 60.0f)
      : HeadlessPlatform(dt), RealContentGame(name, backend.Backends()) {}
};

}  // namespace bench
