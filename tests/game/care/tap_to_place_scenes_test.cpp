// The care scenes' main play by taps alone, on the game's real content through the pointer dispatch:
// a tap on the object lifts it, a tap on its place puts it there, and what a drag there does happens
// (the boat splashes into the bath water, the sponge soaps the bear, the kitchen bear eats, a sticker
// sticks to a garment, a plaster to the doctor's patient, the shop's bread goes into the cart). No
// drag is made.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/node.h"
#include "engine/rect_transform.h"
#include "game/care/care_scene_app.h"
#include "pretend/components/tap_lift.h"
#include "pretend/core/ptd_object.h"

namespace caretest {
namespace {

constexpr const char* kObjects = "Canvas/Main/Objects/";

struct TapPlayCase {
  const char* name;
  const char* scene;
  const char* object;  // under Canvas/Main/Objects
  const char* place;   // the node whose centre is tapped, under Canvas/Main/Objects
  // What shows the drop landed, checked after the taps.
  std::function<void(BathApp& t)> expectLanded;
};

engine::Vec2 ScreenOf(BathApp& t, const std::string& path) {
  engine::Node* n = t.N(std::string(kObjects) + path);
  EXPECT_NE(n, nullptr) << path;
  return n ? n->rect().WorldPosition() : engine::Vec2{};
}

void Tap(BathApp& t, engine::Vec2 screen, int after) {
  t.input().Tap(t.Next(), screen);
  t.RunInput(after);
}

bool Lifted(BathApp& t) {
  engine::Node* n = t.N("Canvas/Main/TapLift");
  auto* lift = n ? n->GetBehaviour<vantrel::pretend::TapLift>() : nullptr;
  return lift && lift->IsLifting();
}

// Stuck: under the area it was put on (`holder`), held by the object `by`.
void ExpectStuckOn(BathApp& t, const std::string& holder, const std::string& by, const std::string& object) {
  engine::Node* stuck = t.N(std::string(kObjects) + holder + "/" + object);
  ASSERT_NE(stuck, nullptr) << object << " lies on " << holder;
  auto* obj = stuck->GetBehaviour<vantrel::pretend::PtdObject>();
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(obj->Parent(), t.N(std::string(kObjects) + by)->GetBehaviour<vantrel::pretend::PtdObject>());
}

const TapPlayCase kCases[] = {
    {"BathBoatIntoTheWater", "bath", "Boat", "Water",
     [](BathApp& t) {
       EXPECT_EQ(t.Plays("splash"), 1u);
       // It floats where it was put, and stays there.
       const engine::Vec2 boat = ScreenOf(t, "Boat");
       const engine::Vec2 water = ScreenOf(t, "Water");
       EXPECT_NEAR(boat.x, water.x, 1.0f);
       EXPECT_NEAR(boat.y, water.y, 1.0f);
     }},
    {"BathWhaleIntoTheWater", "bath", "Whale", "Water", [](BathApp& t) { EXPECT_EQ(t.Plays("splash"), 1u); }},
    {"BathSpongeSoapsTheBear", "bath", "Sponge", "Bear/ScrubZone",
     [](BathApp& t) { EXPECT_EQ(t.Plays("scrub"), 1u); }},
    {"KitchenBearEatsTheApple", "kitchen", "Foods/Apple", "Bear/Mouth",
     [](BathApp& t) { EXPECT_EQ(t.Plays("kitchen_chew"), 1u); }},
    {"DressUpStarOnTheTop", "dressup", "StickerStar", "Top",
     [](BathApp& t) { ExpectStuckOn(t, "Top", "Top", "StickerStar"); }},
    {"DoctorPlasterOnThePatient", "doctor", "Plaster1", "Bear/Body",
     [](BathApp& t) { ExpectStuckOn(t, "Bear/Body", "Bear", "Plaster1"); }},
    {"ShopBreadIntoTheCart", "shop", "Aisle/Bread", "Cart",
     [](BathApp& t) { EXPECT_EQ(t.Plays("shop_cart"), 1u); }},
};

class TapToPlaceScenes : public ::testing::TestWithParam<TapPlayCase> {};

TEST_P(TapToPlaceScenes, TheMainPlayByTapsAlone) {
  const TapPlayCase& c = GetParam();
  BathApp t;
  t.Start(c.scene);
  t.Frames(120);  // the scene has settled (the shop's aisle has slid in)
  const engine::Vec2 place = ScreenOf(t, c.place);

  Tap(t, ScreenOf(t, c.object), 15);
  ASSERT_TRUE(Lifted(t)) << c.object << " is lifted by a tap";
  Tap(t, place, 60);
  EXPECT_FALSE(Lifted(t));
  c.expectLanded(t);
}

INSTANTIATE_TEST_SUITE_P(Scenes, TapToPlaceScenes, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace caretest
