// The real bath scene played the way small children throw toys: in one quick fling of two or three
// pointer samples, and with more than one finger on the screen. The screen is the reference canvas
// (640 x 1136), so a canvas position (x, y) is the screen point (320 + x, 568 + y).

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/input.h"
#include "engine/node.h"
#include "engine/rect_transform.h"
#include "game/care/care_scene_app.h"
#include "pretend/core/ptd_object.h"

namespace caretest {
namespace {

constexpr const char* kObjects = "Canvas/Main/Objects/";

// Where an object's pivot is on the canvas, whatever it is parented to.
engine::Vec2 At(BathApp& t, const std::string& name) {
  const engine::Vec2 s = t.N(kObjects + name)->rect().WorldPosition();
  return {s.x - 320.0f, s.y - 568.0f};
}

// The bath water is the box (0, -150) of 560 x 150.
bool InTheWater(engine::Vec2 canvas) {
  return canvas.x > -280 && canvas.x < 280 && canvas.y > -225 && canvas.y < -75;
}

struct FlingCase {
  const char* toy;
  engine::Vec2 to;  // where the toy's centre is thrown, on the canvas
};

void PrintTo(const FlingCase& c, std::ostream* os) {
  *os << c.toy;
}

class BathFling : public ::testing::TestWithParam<FlingCase> {};

TEST_P(BathFling, ATwoSampleThrowIntoTheWaterStaysThere) {
  const FlingCase& c = GetParam();
  BathApp t;
  t.Start("bath");
  t.Frames(3);
  const engine::Vec2 grab{15, -10};  // taken a little off its centre
  const engine::Vec2 from = At(t, c.toy) + grab;
  ASSERT_FALSE(InTheWater(At(t, c.toy)));
  // Down on the shelf, two move samples, up in the water.
  t.input().Drag(t.Next(), {Screen(from), Screen(c.to + grab)}, 2);
  t.RunInput(40);
  EXPECT_EQ(t.Plays("splash"), 1u);
  const engine::Vec2 landed = At(t, c.toy);
  EXPECT_TRUE(InTheWater(landed)) << landed.x << ", " << landed.y;
  EXPECT_NEAR(landed.x, c.to.x, 1.0f);
  EXPECT_NEAR(landed.y, c.to.y, 1.0f);
  EXPECT_FALSE(t.N(kObjects + std::string(c.toy))->GetBehaviour<vantrel::pretend::PtdObject>()->IsInAction());
}

INSTANTIATE_TEST_SUITE_P(Toys, BathFling,
                         ::testing::Values(FlingCase{"Boat", {-60, -140}}, FlingCase{"Whale", {120, -160}}),
                         [](const ::testing::TestParamInfo<FlingCase>& info) {
                           return std::string(info.param.toy);
                         });

TEST(BathFingers, TwoToysThrownAtOnceAndAThirdFingerPokingTheBoatMidFlight) {
  BathApp t;
  t.Start("bath");
  t.Frames(3);
  const engine::Vec2 boatFrom = At(t, "Boat");
  const engine::Vec2 whaleFrom = At(t, "Whale");
  const engine::Vec2 boatTo{-100, -150};
  const engine::Vec2 whaleTo{130, -140};
  const long f = t.Next();
  t.input().Drag(f, {Screen(boatFrom), Screen(boatTo)}, 20, 1);
  t.input().Drag(f + 2, {Screen(whaleFrom), Screen(whaleTo)}, 3, 2);
  auto boatFinger = [&](long frame) {
    return boatFrom + (boatTo - boatFrom) * (static_cast<float>(frame - f) / 20.0f);
  };

  // A third finger lands on the boat while the first carries it, and pulls the other way.
  while (t.Next() <= f + 6) t.Frames(1);
  const engine::Vec2 poke = At(t, "Boat") + engine::Vec2{0, 30};
  engine::Node* hit = engine::Input::HitTest(t.app().world(), Screen(poke));
  ASSERT_NE(hit, nullptr);
  EXPECT_TRUE(hit == t.N(kObjects + std::string("Boat")) ||
              hit->parent() == t.N(kObjects + std::string("Boat")));
  const long pokeUp = t.input().Drag(t.Next(), {Screen(poke), Screen(poke + engine::Vec2{-200, 250})}, 6, 3);
  while (t.Next() <= pokeUp) {
    const long frame = t.Next();
    t.Frames(1);
    // The boat stays under the finger that took it.
    const engine::Vec2 boat = At(t, "Boat");
    EXPECT_NEAR(boat.x, boatFinger(frame).x, 1.0f) << "frame " << frame;
    EXPECT_NEAR(boat.y, boatFinger(frame).y, 1.0f) << "frame " << frame;
  }
  EXPECT_TRUE(t.N(kObjects + std::string("Boat"))->GetBehaviour<vantrel::pretend::PtdObject>()->IsInAction());

  t.RunInput(40);
  EXPECT_EQ(t.Plays("splash"), 2u);
  EXPECT_NEAR(At(t, "Boat").x, boatTo.x, 1.0f);
  EXPECT_NEAR(At(t, "Boat").y, boatTo.y, 1.0f);
  EXPECT_NEAR(At(t, "Whale").x, whaleTo.x, 1.0f);
  EXPECT_NEAR(At(t, "Whale").y, whaleTo.y, 1.0f);
}

}  // namespace
}  // namespace caretest
