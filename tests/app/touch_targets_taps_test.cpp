// The taps the touch-target check makes before it measures: objects named by the end of their path
// (a name shared by two objects, or one not shown, is refused with the candidates named), tapped where
// a finger really reaches them (not under a panel in front, not on a handled child of their own), and,
// on the real dress-up room, a tap on the wardrobe through the pointer dispatch opens it.

#include "touch_targets_taps.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "app/game_types.h"
#include "engine/app.h"
#include "engine/input.h"
#include "engine/node.h"
#include "engine/physical_screen.h"
#include "engine/pointer_trigger.h"
#include "engine/type_registry.h"
#include "engine/ui_elements.h"
#include "engine/world.h"
#include "platform/headless/headless_backend.h"
#include "support/accepted_terms.h"
#include "touch_targets.h"

namespace quenfold {
namespace {

constexpr float kPixelsPerMm = 10.0f;

class TapTargetsTest : public ::testing::Test {
 protected:
  engine::World world;
  engine::Node* canvas = nullptr;

  void SetUp() override {
    world.SetScreenSize({640.0f, 1136.0f});
    canvas = world.CreateRoot("Canvas");
    canvas->AddBehaviour<engine::CanvasScaler>();
  }
  // A picture placed by its centre in millimetres from the bottom left of its parent; `handled`
  // gives it a handler of its own.
  engine::Node* Add(engine::Node* parent, const std::string& name, engine::Vec2 centreMm, engine::Vec2 sizeMm,
                    bool handled) {
    engine::Node* n = parent->AddChild(name);
    n->rect().anchorMin = n->rect().anchorMax = {0.0f, 0.0f};
    n->rect().anchoredPosition = centreMm * kPixelsPerMm;
    n->rect().sizeDelta = sizeMm * kPixelsPerMm;
    n->AddBehaviour<engine::Image>();
    if (handled) n->AddBehaviour<engine::Button>();
    return n;
  }
  std::optional<engine::Vec2> PointMm(const std::string& path) {
    const std::optional<engine::Vec2> p = TapPointFor(world, *world.FindPath(path), kPixelsPerMm, 0.0f);
    if (!p) return p;
    return *p * (1.0f / kPixelsPerMm);
  }
};

TEST_F(TapTargetsTest, ObjectsAreNamedByTheEndOfTheirPathAndOnlyOnce) {
  engine::Node* wardrobe = Add(canvas, "Wardrobe", {20, 60}, {20, 20}, true);
  Add(wardrobe, "Door", {10, 10}, {20, 20}, false);
  engine::Node* chest = Add(canvas, "Chest", {40, 60}, {20, 20}, true);
  Add(chest, "Door", {10, 10}, {20, 20}, false);
  engine::Node* drawer = Add(canvas, "Drawer", {40, 20}, {20, 20}, true);
  Add(drawer, "Cap", {10, 10}, {8, 8}, true);
  drawer->SetActive(false);
  struct Case {
    const char* name;
    const char* found;  // the path chosen, or null for none
    const char* error;  // a part of the error when none is chosen
  };
  for (const Case c : {
           Case{"Wardrobe/Door", "Canvas/Wardrobe/Door", ""},
           Case{"Canvas/Chest/Door", "Canvas/Chest/Door", ""},
           Case{"Chest", "Canvas/Chest", ""},
           Case{"Door", nullptr, "names 2 objects (Canvas/Wardrobe/Door, Canvas/Chest/Door)"},
           Case{"oor", nullptr, "no object named \"oor\""},  // a name is matched whole
           Case{"robe/Door", nullptr, "no object named"},
           Case{"Cap", nullptr, "no object named \"Cap\" is shown"},  // under an inactive drawer
           Case{"", nullptr, "no object named"},
       }) {
    SCOPED_TRACE(c.name);
    const NodeLookup lookup = FindNodeToTap(world, c.name);
    if (c.found) {
      ASSERT_NE(lookup.node, nullptr) << lookup.error;
      EXPECT_EQ(lookup.node->Path(), c.found);
      EXPECT_EQ(lookup.error, "");
    } else {
      EXPECT_EQ(lookup.node, nullptr);
      EXPECT_NE(lookup.error.find(c.error), std::string::npos) << lookup.error;
    }
  }
}

TEST_F(TapTargetsTest, TapsLandWhereAFingerReachesTheObject) {
  // A button whose right half lies under a panel drawn in front of it (a picture with no handler).
  Add(canvas, "HalfHidden", {20, 30}, {20, 10}, true);
  // A button entirely under the panel.
  Add(canvas, "Hidden", {32, 30}, {6, 6}, true);
  // A wardrobe (the handler) with a door picture on its left half and a hat with a handler of its own
  // on its right half.
  engine::Node* wardrobe = Add(canvas, "Wardrobe", {30, 80}, {40, 20}, true);
  Add(wardrobe, "Door", {10, 10}, {20, 20}, false);
  Add(wardrobe, "Hat", {30, 10}, {20, 20}, true);
  Add(canvas, "Panel", {30, 30}, {20, 20}, false);  // from 20 to 40 mm across, in front of both

  const std::optional<engine::Vec2> half = PointMm("Canvas/HalfHidden");
  ASSERT_TRUE(half.has_value());
  EXPECT_NEAR(half->x, 15.0f, 0.6f);  // the middle of the uncovered half, from 10 to 20 mm
  EXPECT_NEAR(half->y, 30.0f, 0.6f);

  EXPECT_FALSE(PointMm("Canvas/Hidden").has_value());

  // The door is tapped on the door; the wardrobe's own handler on the wardrobe only where its own
  // picture shows (the door is a picture of it, the hat is not), never on the hat.
  const std::optional<engine::Vec2> door = PointMm("Canvas/Wardrobe/Door");
  ASSERT_TRUE(door.has_value());
  EXPECT_NEAR(door->x, 20.0f, 0.6f);
  const std::optional<engine::Vec2> hat = PointMm("Canvas/Wardrobe/Hat");
  ASSERT_TRUE(hat.has_value());
  EXPECT_NEAR(hat->x, 40.0f, 0.6f);
  const std::optional<engine::Vec2> whole = PointMm("Canvas/Wardrobe");
  ASSERT_TRUE(whole.has_value());
  EXPECT_LT(whole->x, 30.0f);
  EXPECT_EQ(TouchedHandlerNode(engine::Input::TouchTest(world, *whole * kPixelsPerMm, 0.0f)),
            world.FindPath("Canvas/Wardrobe"));
}

// The real dress-up room on the reference phone, as the check plays it.
TEST(TapTargetsOnContent, ATapOnTheWardrobeThroughThePointerDispatchOpensIt) {
  RegisterGameTypes(engine::TypeRegistry::Global());
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("quenfold_taps_test_" + std::to_string(getpid()));
  std::filesystem::remove_all(data);
  testsupport::AcceptTermsIn(data);
  {
    platform::headless::HeadlessBackend backend;
    backend.renderer.SetScreenSize(engine::ReferencePhone::kPixels);
    engine::AppConfig config;
    config.contentDir = QUENFOLD_CONTENT_DIR;
    config.dataDir = data.string();
    engine::App app(config, backend.Backends());
    ASSERT_TRUE(app.scenes().LoadSceneNow("dressup"));
    app.Run(30);
    const auto doorOpen = [&] {
      return app.world().FindPath("Canvas/Main/Objects/HatWardrobe/Door")->rect().localScale.x < 0.5f;
    };
    ASSERT_FALSE(doorOpen());
    const auto tap = [&](engine::Vec2 at) { backend.input.Tap(backend.input.NextFrame(), at); };
    EXPECT_EQ(TapInTurn(app, {"HatWardrobe/Door"}, tap, 60), "");
    EXPECT_TRUE(doorOpen());
    // Taps are made in order and stop at the first that cannot be made, naming it.
    const std::string problem =
        TapInTurn(app, {"HatWardrobe/Door", "NoSuchThing", "HatWardrobe/Door"}, tap, 60);
    EXPECT_NE(problem.find("\"NoSuchThing\""), std::string::npos) << problem;
    EXPECT_FALSE(doorOpen());  // shut by the first tap; the third was never made
  }
  std::filesystem::remove_all(data);
}

}  // namespace
}  // namespace quenfold
