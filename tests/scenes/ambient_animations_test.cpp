// The scenes of the real content that move by themselves (the menu's sun, clouds and buttons, the
// coming-soon scene) keep still when the application is started with ambient animations switched
// off, and move as before when they are on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app.h"
#include "engine/log.h"
#include "engine/node.h"
#include "support/real_content_game.h"

namespace scenetest {
namespace {

struct Pose {
  engine::Vec2 position;
  engine::Vec3 scale;
  engine::Vec3 angles;
  bool operator==(const Pose&) const = default;
};

void CollectPoses(const engine::Node& node, std::vector<Pose>& out) {
  out.push_back({node.rect().anchoredPosition, node.rect().localScale, node.rect().localEulerAngles});
  for (const auto& child : node.children()) CollectPoses(*child, out);
}

std::vector<Pose> Poses(engine::App& app) {
  std::vector<Pose> poses;
  for (const auto& root : app.world().roots()) CollectPoses(*root, poses);
  return poses;
}

TEST(AmbientAnimations, ScenesKeepStillWhenSwitchedOffAndMoveWhenOn) {
  for (const char* scene : {"menu", "coming_soon"}) {
    for (const bool ambient : {true, false}) {
      SCOPED_TRACE(std::string(scene) + (ambient ? " with" : " without") + " ambient animations");
      {
        engine::LogCapture log;
        testsupport::RealContentGame game(
            testsupport::ScratchDataPath("ambient", std::string(scene) + (ambient ? "_on" : "_off")));
        engine::App& app = game.Start({.termsAccepted = false, .ambientAnimations = ambient});
        EXPECT_EQ(app.ambientAnimations(), ambient);
        ASSERT_TRUE(app.scenes().LoadSceneNow(scene));
        app.Run(2);  // started, and the idle group (if any) has left its delay
        const std::vector<Pose> before = Poses(app);
        app.Run(60);  // one second
        const std::vector<Pose> after = Poses(app);
        ASSERT_EQ(before.size(), after.size());
        if (ambient)
          EXPECT_NE(before, after) << "the idle loops move the scene";
        else
          EXPECT_EQ(before, after) << "nothing moves by itself";
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
      }
    }
  }
}

}  // namespace
}  // namespace scenetest
