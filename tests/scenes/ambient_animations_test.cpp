// The scenes of the real content that move by themselves (the menu's sun, clouds and buttons, the
// coming-soon scene) keep still when the application is started with ambient animations switched
// off, and move as before when they are on.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/game_types.h"
#include "engine/app.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/type_registry.h"
#include "platform/headless/headless_backend.h"

namespace scenetest {
namespace {

namespace fs = std::filesystem;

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
  quenfold::RegisterGameTypes(engine::TypeRegistry::Global());
  for (const char* scene : {"menu", "coming_soon"}) {
    for (const bool ambient : {true, false}) {
      SCOPED_TRACE(std::string(scene) + (ambient ? " with" : " without") + " ambient animations");
      const fs::path data = fs::temp_directory_path() / ("quenfold_ambient_" + std::to_string(getpid()) +
                                                         "_" + scene + (ambient ? "_on" : "_off"));
      std::error_code ec;
      fs::remove_all(data, ec);
      {
        engine::LogCapture log;
        platform::headless::HeadlessBackend backend;
        engine::AppConfig config;
        config.contentDir = QUENFOLD_CONTENT_DIR;
        config.dataDir = data.string();
        config.ambientAnimations = ambient;
        engine::App app(config, backend.Backends());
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
      fs::remove_all(data, ec);
    }
  }
}

}  // namespace
}  // namespace scenetest
