// The development scenes of the real content (the sample scene and the component playgrounds) are
// not part of the game: content/build.json does not list them, so no scene of the game reaches them
// by build index, yet each still loads by name, as `--scene NAME` starts it.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/app.h"
#include "engine/log.h"
#include "support/real_content_game.h"

namespace scenetest {
namespace {

TEST(DevelopmentScenes, AreOutsideTheBuildOrderAndStillLoadByName) {
  for (const char* scene : {"sample", "playground", "playground_logic"}) {
    SCOPED_TRACE(scene);
    {
      engine::LogCapture log;
      testsupport::RealContentGame game(testsupport::ScratchDataPath("devscenes", scene));
      engine::App& app = game.Start({.termsAccepted = false});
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
  }
}

}  // namespace
}  // namespace scenetest
