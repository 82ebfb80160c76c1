// The development scenes of the real content (the sample scene and the component playgrounds) are
// not part of the game: content/build.json does not list them, so no scene of the game reaches them
// by build index, yet each still loads by name, as `--scene NAME` starts it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "app/game_types.h"
#include "engine/app.h"
#include "engine/log.h"
#include "engine/type_registry.h"
#include "platform/headless/headless_backend.h"

namespace scenetest {
namespace {

namespace fs = std::filesystem;

TEST(DevelopmentScenes, AreOutsideTheBuildOrderAndStillLoadByName) {
  quenfold::RegisterGameTypes(engine::TypeRegistry::Global());
  for (const char* scene : {"sample", "playground", "playground_logic"}) {
    SCOPED_TRACE(scene);
    const fs::path data =
        fs::temp_directory_path() / ("quenfold_devscenes_" + std::to_string(getpid()) + "_" + scene);
    std::error_code ec;
    fs::remove_all(data, ec);
    {
      engine::LogCapture log;
      platform::headless::HeadlessBackend backend;
      engine::AppConfig config;
      config.contentDir = QUENFOLD_CONTENT_DIR;
      config.dataDir = data.string();
      engine::App app(config, backend.Backends());
      const auto& order = app.scenes().buildOrder();
      ASSERT_FALSE(order.empty());
      EXPECT_EQ(order.front(), "menu");
      EXPECT_EQ(std::find(order.begin(), order.end(), scene), order.end());
      ASSERT_TRUE(app.scenes().LoadSceneNow(scene));
      app.Run(10);
      EXPECT_EQ(app.scenes().activeScene(), scene);
      EXPECT_EQ(app.scenes().activeBuildIndex(), -1);
      EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    }
    fs::remove_all(data, ec);
  }
}

}  // namespace
}  // namespace scenetest
