// No scene of the build order flashes: every fade, colour tween and twinkling particle set, as the
// scene sets it up, blinks at most three times a second (see app/flash_check.h).

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/flash_check.h"
#include "app/game_types.h"
#include "engine/app.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/type_registry.h"
#include "platform/headless/headless_backend.h"
#include "support/accepted_terms.h"

namespace scenetest {
namespace {

namespace fs = std::filesystem;

TEST(Flashing, NoSceneBlinksMoreThanThreeTimesASecond) {
  quenfold::RegisterGameTypes(engine::TypeRegistry::Global());
  const fs::path data = fs::temp_directory_path() / ("quenfold_flashing_" + std::to_string(getpid()));
  std::error_code ec;
  fs::remove_all(data, ec);
  testsupport::AcceptTermsIn(data);
  engine::LogCapture log;
  platform::headless::HeadlessBackend backend;
  engine::AppConfig config;
  config.contentDir = QUENFOLD_CONTENT_DIR;
  config.dataDir = data.string();
  engine::App app(config, backend.Backends());
  const std::vector<std::string> scenes = app.scenes().buildOrder();
  ASSERT_FALSE(scenes.empty());
  std::string offences;
  for (const std::string& scene : scenes) {
    ASSERT_TRUE(app.scenes().LoadSceneNow(scene)) << scene;
    app.Run(5);  // started: particle sets have made their particles
    for (const auto& root : app.world().roots())
      for (const std::string& problem : quenfold::FlashProblems(*root))
        offences += "\n  " + scene + ": " + problem;
  }
  EXPECT_TRUE(offences.empty()) << "flashing:" << offences;
  app.End();
  fs::remove_all(data, ec);
}

}  // namespace
}  // namespace scenetest
