// No scene of the build order flashes: every fade, colour tween and twinkling particle set, as the
// scene sets it up, blinks at most three times a second (see app/flash_check.h).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/flash_check.h"
#include "engine/app.h"
#include "engine/log.h"
#include "engine/node.h"
#include "support/real_content_game.h"

namespace scenetest {
namespace {

TEST(Flashing, NoSceneBlinksMoreThanThreeTimesASecond) {
  engine::LogCapture log;
  testsupport::RealContentGame game(testsupport::ScratchDataPath("flashing"));
  engine::App& app = game.Start();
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
}

}  // namespace
}  // namespace scenetest
