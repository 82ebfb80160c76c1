// The real bath scene (content/scenes/bath.json) left while toys are in the air: the boat put into the
// water, the whale still held over the bear's face when a second finger taps home, then the whale let
// go and the back key pressed while it glides home. After a revisit and after a restart
// every toy is where the child left it (or where it was going) and in front of what it was in front
// of. The screen is the reference canvas (640 x 1136): a canvas position (x, y) is the screen point
// (320 + x, 568 + y).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/rect_transform.h"
#include "game/care/care_scene_app.h"

namespace caretest {
namespace {

constexpr const char* kObjects = "Canvas/Main/Objects";

// Where an object's pivot is on the canvas, whatever holds it.
engine::Vec2 At(BathApp& t, const std::string& name) {
  const engine::Vec2 s = t.N(std::string(kObjects) + "/" + name)->rect().WorldPosition();
  return {s.x - 320.0f, s.y - 568.0f};
}

std::vector<std::string> DrawOrder(BathApp& t) {
  std::vector<std::string> names;
  for (const auto& c : t.N(kObjects)->children()) names.push_back(c->name());
  return names;
}

size_t PlaceOf(const std::vector<std::string>& order, const std::string& name) {
  return static_cast<size_t>(std::find(order.begin(), order.end(), name) - order.begin());
}

// The home button leads to the map; its bath door leads back in.
void BackIntoTheBathFromTheMap(BathApp& t) {
  t.EnterThroughTheMapDoor("DoorBath", "bath");
  t.Frames(1);
}

TEST(BathResting, ToysLeftInTheAirComeBackWhereTheyWereGoingAndInTheirDrawingOrder) {
  BathApp t;
  t.Start("bath");
  t.Frames(5);
  const engine::Vec2 whaleHome = At(t, "Whale");

  // The boat from its shelf into the water, in half a second.
  t.input().Drag(t.Next(), {Screen(At(t, "Boat")), Screen({-150, 100}), Screen({-120, -150})}, 30);
  t.RunInput(30);
  const engine::Vec2 boatInWater = At(t, "Boat");
  ASSERT_LT(std::abs(boatInWater.y - -150.0f), 75.0f) << "the boat lands in the water";
  // In front of the bear, its paws, the tub's front and the water line.
  for (const char* behind : {"Bear", "PawHoldL", "PawHoldR", "TubFront", "Water"})
    EXPECT_GT(PlaceOf(DrawOrder(t), "Boat"), PlaceOf(DrawOrder(t), behind)) << behind;

  // The whale is held over the bear's face while a second finger taps home.
  const long f = t.Next();
  t.input().Pointer(f, 1, engine::PointerPhase::Down, Screen(whaleHome));
  for (int i = 1; i <= 10; ++i)
    t.input().Pointer(
        f + i, 1, engine::PointerPhase::Move,
        Screen(whaleHome + (engine::Vec2{0, 150} - whaleHome) * (static_cast<float>(i) / 10.0f)));
  t.input().Tap(f + 14, Screen(At(t, "ButtonHome")), 2);
  while (t.Next() <= f + 13) t.Frames(1);
  ASSERT_GT(std::abs(At(t, "Whale").y - whaleHome.y), 100.0f) << "held away from its shelf";
  // Picked up, the whale is drawn in front of everything.
  const std::vector<std::string> leftOrder = DrawOrder(t);
  ASSERT_EQ(leftOrder.back(), "Whale");
  t.RunInput(2);

  auto expectAsLeft = [&](const char* when) {
    SCOPED_TRACE(when);
    EXPECT_NEAR(At(t, "Boat").x, boatInWater.x, 1.0f);
    EXPECT_NEAR(At(t, "Boat").y, boatInWater.y, 1.0f);
    EXPECT_NEAR(At(t, "Whale").x, whaleHome.x, 0.5f);
    EXPECT_NEAR(At(t, "Whale").y, whaleHome.y, 0.5f);
    // Every toy in front of what it was in front of: nothing else moved, so the whole order is the
    // one the child left.
    EXPECT_EQ(DrawOrder(t), leftOrder);
  };
  BackIntoTheBathFromTheMap(t);
  ASSERT_FALSE(::testing::Test::HasFatalFailure()) << "not back in the bath";
  expectAsLeft("after a revisit");

  // Let go over the floor, the whale glides home; the back key leaves while it is on its way.
  t.input().Drag(t.Next(), {Screen(whaleHome), Screen({100, -400})}, 20);
  t.RunInput(0);
  t.Frames(4);
  ASSERT_GT(std::abs(At(t, "Whale").y - whaleHome.y), 50.0f) << "still gliding";
  t.input().Press(t.Next(), engine::Key::Back);
  t.RunInput(2);
  ASSERT_EQ(t.app().scenes().activeScene(), "map");
  t.Stop();
  t.Start("bath");
  expectAsLeft("after a restart");
}

}  // namespace
}  // namespace caretest
