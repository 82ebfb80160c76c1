// The home button of the real scenes leaves only on a deliberate tap: a short, still touch. A palm
// resting on it (several fingers, or one held long), or a finger that slides over it, does nothing;
// the back key still presses it.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/app.h"
#include "engine/log.h"
#include "engine/node.h"
#include "platform/headless/headless_backend.h"
#include "support/real_content_game.h"

namespace scenetest {
namespace {

engine::Node* FindNamed(engine::Node& node, std::string_view name) {
  if (node.name() == name && node.ActiveInHierarchy()) return &node;
  for (const auto& child : node.children())
    if (engine::Node* found = FindNamed(*child, name)) return found;
  return nullptr;
}

enum class Touch { QuickTap, SlowTap, LongHold, Palm, Slide, BackKey };

struct Case {
  Touch touch;
  bool leaves;
  const char* what;
};

TEST(HomeButton, LeavesOnlyOnADeliberateTap) {
  const Case cases[] = {
      {Touch::QuickTap, true, "a quick tap"},
      {Touch::SlowTap, true, "a tap held half a second"},
      {Touch::LongHold, false, "a finger held two seconds"},
      {Touch::Palm, false, "a palm: three fingers down on it together"},
      {Touch::Slide, false, "a finger that slides 8 mm over it"},
      {Touch::BackKey, true, "the back key"},
  };
  // The house's home button goes out to the menu; the shop's goes back to the house.
  const std::pair<const char*, const char*> homes[] = {{"map", "menu"}, {"shop", "map"}};
  for (const auto& [scene, home_scene] : homes) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(scene) + ": " + c.what);
      {
        engine::LogCapture log;
        testsupport::RealContentGame game(testsupport::ScratchDataPath("home"));
        engine::App& app = game.Start();
        platform::headless::HeadlessBackend& backend = game.backend();
        ASSERT_TRUE(app.scenes().LoadSceneNow(scene));
        app.Run(30);
        engine::Node* home = nullptr;
        for (const auto& root : app.world().roots())
          if (!home) home = FindNamed(*root, "ButtonHome");
        ASSERT_NE(home, nullptr);
        const engine::Vec2 at = home->rect().WorldPosition();
        const float mm = app.pixelsPerMillimetre();
        auto& in = backend.input;
        const long f = in.NextFrame() + 1;
        switch (c.touch) {
          case Touch::QuickTap:
            in.Tap(f, at, 0, 6);  // a tenth of a second
            break;
          case Touch::SlowTap:
            in.Tap(f, at, 0, 30);
            break;
          case Touch::LongHold:
            in.Hold(f, at, 120);
            break;
          case Touch::Palm:
            for (int finger = 0; finger < 3; ++finger)
              in.Tap(f + finger, at + engine::Vec2{static_cast<float>(finger) * 2.0f * mm, 0.0f}, finger, 6);
            break;
          case Touch::Slide:
            in.Drag(f, {at - engine::Vec2{4.0f * mm, 0.0f}, at + engine::Vec2{4.0f * mm, 0.0f}}, 10);
            break;
          case Touch::BackKey:
            in.Press(f, engine::Key::Back);
            break;
        }
        app.Run(static_cast<int>(in.LastScheduledFrame() - in.NextFrame()) + 30);
        EXPECT_EQ(app.scenes().activeScene(), c.leaves ? home_scene : scene);
      }
    }
  }
}

}  // namespace
}  // namespace scenetest
