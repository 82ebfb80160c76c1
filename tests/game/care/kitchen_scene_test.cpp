// The real kitchen (content/scenes/kitchen.json), played headless with scripted touches through the
// pointer dispatch as a child would: feed the bear the apple (it chews and wiggles, the apple comes
// back on its shelf), let the carrot go high in the air (it falls onto the shelf), open the fridge,
// then leave through the home button, come back through the map, and start the game again; berries
// tapped from the bowl onto the plate, the plate fed to the bear, sprinkles on the cake wiped off by
// the cloth, cheese and milk tapped from the open fridge onto the plate, food let go in the air
// landing on the shelf, the table or the floor, and the small surprises on the wall and in the
// table's drawers. The screen is the reference canvas (640 x 1136), so a canvas position (x, y) is
// the screen point (320 + x, 568 + y).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/backend.h"
#include "engine/image.h"
#include "engine/node.h"
#include "engine/rect_transform.h"
#include "game/care/care_scene_app.h"
#include "game/care/house_surprises.h"
#include "pretend/components/renderer.h"

namespace caretest {
namespace {

constexpr const char* kObjects = "Canvas/Main/Objects/";
constexpr const char* kMusicClip = QUENFOLD_CONTENT_DIR "/audio/bg_kitchen.ogg";

engine::Vec2 Screen(engine::Vec2 canvas) {
  return {320.0f + canvas.x, 568.0f + canvas.y};
}

class KitchenPlay {
 public:
  explicit KitchenPlay(BathApp& t) : m_t(t) {}
  engine::Node* Obj(const std::string& path) { return m_t.N(std::string(kObjects) + path); }
  engine::Vec2 At(const std::string& path) {
    const engine::Vec2 s = Obj(path)->rect().WorldPosition();
    return {s.x - 320.0f, s.y - 568.0f};
  }
  void Drag(engine::Vec2 from, engine::Vec2 to, int frames) {
    m_t.input().Drag(m_t.Next(), {Screen(from), Screen(to)}, frames);
  }
  void Tap(engine::Vec2 canvas) { m_t.input().Tap(m_t.Next(), Screen(canvas)); }
  // Where a node's rect lies, in canvas units (bottom left and top right corners).
  std::pair<engine::Vec2, engine::Vec2> Box(const std::string& path) {
    const auto corners = Obj(path)->rect().WorldCorners();
    const engine::Vec2 centre{320.0f, 568.0f};
    return {corners[0] - centre, corners[2] - centre};
  }
  // The fridge door swings open on its hinge (narrow seen edge-on) and shut again (full width).
  bool FridgeOpen() { return Obj("Fridge/Door")->rect().localScale.x < 0.5f; }
  // The berries on the plate, as pictures shown.
  std::vector<std::string> Berries() {
    std::vector<std::string> out;
    for (const auto& berry : Obj("Foods/Plate/Pile")->children())
      if (berry->ActiveInHierarchy()) out.push_back(berry->GetBehaviour<engine::Image>()->sprite);
    return out;
  }
  const vantrel::pretend::PtdFoodRenderer& Cake() {
    return *Obj("Cake")->GetBehaviour<vantrel::pretend::PtdFoodRenderer>();
  }
  int TimesFed() {
    auto* engineObj = vantrel::VantrelEngine::Instance();
    auto* persisters = engineObj ? engineObj->GetSystem<vantrel::GamePersisters>() : nullptr;
    auto* persister = persisters ? persisters->GetPersister<vantrel::pretend::PtdPersister>() : nullptr;
    int32_t fed = 0;
    if (persister) persister->GetRecord().TryGetInt("kitchen_fed", fed);
    return fed;
  }

 private:
  BathApp& m_t;
};

TEST(KitchenScene, TheBearEatsTheFoodTheCarrotFallsOntoTheShelfAndTheFridgeStaysOpen) {
  BathApp t;
  t.Start("kitchen");
  t.Frames(5);
  KitchenPlay kitchen(t);
  EXPECT_TRUE(t.audio().IsClipPlaying(kMusicClip));
  EXPECT_FALSE(kitchen.FridgeOpen());

  // --- the apple to the bear's mouth: a chew, a wiggle, and the apple is gone...
  const engine::Vec2 appleHome = kitchen.At("Foods/Apple");
  const engine::Vec2 mouth = kitchen.At("Bear/Mouth");
  kitchen.Drag(appleHome, mouth, 30);
  t.RunInput(6);
  EXPECT_EQ(t.Plays("kitchen_chew"), 1u);
  EXPECT_NE(kitchen.Obj("Bear")->rect().localScale.x, 1.0f) << "the bear wiggles as it chews";
  t.Frames(40);
  EXPECT_LT(kitchen.Obj("Foods/Apple")->rect().WorldScale().x, 0.05f) << "swallowed";
  // ... and back home on the shelf once it has respawned.
  t.Frames(150);
  EXPECT_NEAR(kitchen.At("Foods/Apple").x, appleHome.x, 1.0f);
  EXPECT_NEAR(kitchen.At("Foods/Apple").y, appleHome.y, 1.0f);
  EXPECT_NEAR(kitchen.Obj("Foods/Apple")->rect().WorldScale().x, 1.0f, 0.02f);
  EXPECT_NEAR(kitchen.Obj("Bear")->rect().localScale.x, 1.0f, 0.01f);

  // --- the carrot let go high up, over the shelf's middle: it falls and stands on the shelf.
  const engine::Vec2 carrotHome = kitchen.At("Foods/Carrot");
  kitchen.Drag(carrotHome, {-20, 420}, 30);
  t.RunInput(120);
  const engine::Vec2 carrotLeft = kitchen.At("Foods/Carrot");
  EXPECT_NEAR(carrotLeft.x, -20.0f, 2.0f);
  EXPECT_NEAR(carrotLeft.y, carrotHome.y, 4.0f) << "on the shelf, like where it started";

  // --- the fridge opens with its sound.
  kitchen.Tap(kitchen.At("Fridge"));
  t.RunInput(30);
  EXPECT_TRUE(kitchen.FridgeOpen());
  EXPECT_EQ(t.Plays("kitchen_fridge"), 1u);

  // --- home to the map, and back in through the kitchen door: all as it was left.
  kitchen.Tap(kitchen.At("ButtonHome"));
  t.RunInput(3);
  ASSERT_EQ(t.app().scenes().activeScene(), "map");
  EXPECT_TRUE(t.DataExists("ptddata.txt"));
  t.Frames(2);
  // The map knows the bear has eaten: a heart on the kitchen door.
  EXPECT_TRUE(t.N("Canvas/Main/Objects/DoorKitchen/Fed")->ActiveInHierarchy());
  t.input().Tap(t.Next(), t.N("Canvas/Main/Objects/DoorKitchen")->rect().WorldPosition());
  t.RunInput(3);
  ASSERT_EQ(t.app().scenes().activeScene(), "kitchen");
  t.Frames(30);
  EXPECT_TRUE(kitchen.FridgeOpen());
  EXPECT_NEAR(kitchen.At("Foods/Carrot").x, carrotLeft.x, 1.0f);
  EXPECT_NEAR(kitchen.At("Foods/Carrot").y, carrotLeft.y, 1.0f);

  // --- and after the game is closed and started again.
  t.Stop();
  t.Start("kitchen");
  t.Frames(30);
  EXPECT_TRUE(kitchen.FridgeOpen());
  EXPECT_NEAR(kitchen.At("Foods/Carrot").x, carrotLeft.x, 1.0f);
  EXPECT_NEAR(kitchen.At("Foods/Carrot").y, carrotLeft.y, 1.0f);
  // A second tap shuts the fridge again.
  kitchen.Tap(kitchen.At("Fridge"));
  t.RunInput(30);
  EXPECT_FALSE(kitchen.FridgeOpen());
}

// Food let go in the air comes down on whatever surface is under it: the shelf, the table below it,
// or, beside the table, the floor in front of the fridge. It keeps the place across where it was let
// go and stands with its feet (the bottom 15 % of its picture, as the scene sets them) on that surface.
TEST(KitchenScene, FoodLetGoInTheAirLandsOnTheSurfaceUnderIt) {
  struct Landing {
    engine::Vec2 letGo;
    const char* surface;  // the ground area it ends on
  };
  const Landing landings[] = {
      {{-20, 420}, "Shelf/Top"},   // above the shelf
      {{200, 0}, "Table/Top"},     // under the shelf, over the table beside the bear
      {{-205, 120}, "Floor/Top"},  // beside the table, in front of the fridge
  };
  for (const Landing& landing : landings) {
    BathApp t;
    t.Start("kitchen");
    t.Frames(5);
    KitchenPlay kitchen(t);
    ASSERT_NE(kitchen.Obj(landing.surface), nullptr) << landing.surface;
    kitchen.Drag(kitchen.At("Foods/Cookie"), landing.letGo, 30);
    t.RunInput(150);
    const engine::Vec2 at = kitchen.At("Foods/Cookie");
    const float height = kitchen.Obj("Foods/Cookie")->rect().Height();
    const float feetBottom = at.y - height * 0.5f, feetTop = feetBottom + height * 0.15f;
    const auto [surfaceMin, surfaceMax] = kitchen.Box(landing.surface);
    EXPECT_NEAR(at.x, landing.letGo.x, 2.0f) << landing.surface;
    EXPECT_LE(feetBottom, surfaceMax.y) << landing.surface;
    EXPECT_GE(feetTop, surfaceMin.y) << landing.surface;
    EXPECT_LT(at.y, landing.letGo.y - 20.0f) << landing.surface << ": it fell";
  }
}

TEST(KitchenScene, BerriesTappedFromTheBowlRideThePlateToTheBearAndThePlateComesBack) {
  BathApp t;
  t.Start("kitchen");
  t.Frames(5);
  KitchenPlay kitchen(t);
  EXPECT_TRUE(kitchen.Berries().empty());

  // Each tap on the bowl drops one more berry onto the plate, each in a spot of its own; the plate
  // holds five, and a sixth tap only makes its sound.
  for (int i = 0; i < 6; ++i) {
    kitchen.Tap(kitchen.At("Bowl"));
    t.RunInput(3);
  }
  EXPECT_EQ(t.Plays("pop"), 6u);
  std::vector<std::string> berries = kitchen.Berries();
  std::sort(berries.begin(), berries.end());
  EXPECT_EQ(berries.size(), 5u);
  EXPECT_EQ(std::unique(berries.begin(), berries.end()), berries.end()) << "no two berries in one spot";

  // The plate to the bear's mouth: it is eaten berries and all, and counted as a feed...
  const engine::Vec2 plateHome = kitchen.At("Foods/Plate");
  kitchen.Drag(plateHome, kitchen.At("Bear/Mouth"), 30);
  t.RunInput(6);
  EXPECT_EQ(t.Plays("kitchen_chew"), 1u);
  EXPECT_EQ(kitchen.TimesFed(), 1);
  t.Frames(40);
  EXPECT_LT(kitchen.Obj("Foods/Plate")->rect().WorldScale().x, 0.05f);
  // ... and an empty plate comes back to its place on the table, ready for more.
  t.Frames(150);
  EXPECT_NEAR(kitchen.At("Foods/Plate").x, plateHome.x, 1.0f);
  EXPECT_NEAR(kitchen.At("Foods/Plate").y, plateHome.y, 1.0f);
  EXPECT_NEAR(kitchen.Obj("Foods/Plate")->rect().WorldScale().x, 1.0f, 0.02f);
  EXPECT_TRUE(kitchen.Berries().empty());
  kitchen.Tap(kitchen.At("Bowl"));
  t.RunInput(3);
  EXPECT_EQ(kitchen.Berries().size(), 1u);
}

// Food in the open fridge is tapped onto the plate like the bowl's berries; a shut fridge hides it.
TEST(KitchenScene, FoodTappedFromTheOpenFridgeGoesOntoThePlateAndTheShutFridgeHidesIt) {
  BathApp t;
  t.Start("kitchen");
  t.Frames(5);
  KitchenPlay kitchen(t);
  ASSERT_NE(kitchen.Obj("Fridge/Cheese"), nullptr);
  ASSERT_NE(kitchen.Obj("Fridge/Milk"), nullptr);
  const engine::Vec2 cheese = kitchen.At("Fridge/Cheese");
  const engine::Vec2 milk = kitchen.At("Fridge/Milk");
  ASSERT_FALSE(kitchen.FridgeOpen());

  // Shut, a tap where the cheese sits only opens the door: nothing reaches the plate.
  kitchen.Tap(cheese);
  t.RunInput(30);
  EXPECT_TRUE(kitchen.FridgeOpen());
  EXPECT_TRUE(kitchen.Berries().empty());
  EXPECT_EQ(t.Plays("kitchen_plop"), 0u);

  // Open, each tap on a food puts a copy of it onto the plate, with its sound and a squash.
  const std::vector<std::pair<engine::Vec2, std::string>> taps = {
      {cheese, "food_cheese_1"}, {milk, "food_milk_1"}, {cheese, "food_cheese_2"}};
  std::vector<std::string> expected;
  for (const auto& [at, picture] : taps) {
    const std::string food = at.y == cheese.y ? "Fridge/Cheese" : "Fridge/Milk";
    kitchen.Tap(at);
    t.RunInput(2);
    EXPECT_NE(kitchen.Obj(food)->rect().localScale.x, 1.0f) << food << " squashes as it is taken";
    expected.push_back("sprites/kitchen/fridge_food/" + picture);
    std::vector<std::string> onPlate = kitchen.Berries();
    EXPECT_EQ(onPlate.size(), expected.size());
    for (const std::string& want : expected)
      EXPECT_NE(std::find(onPlate.begin(), onPlate.end(), want), onPlate.end()) << want;
    t.RunInput(20);
  }
  EXPECT_EQ(t.Plays("kitchen_plop"), taps.size());
  EXPECT_EQ(t.Plays("kitchen_fridge"), 1u) << "the food's taps leave the door alone";
  EXPECT_TRUE(kitchen.FridgeOpen());

  // The plate goes to the bear with the fridge's food on it; it comes back empty.
  const engine::Vec2 plateHome = kitchen.At("Foods/Plate");
  kitchen.Drag(plateHome, kitchen.At("Bear/Mouth"), 30);
  t.RunInput(6);
  EXPECT_EQ(t.Plays("kitchen_chew"), 1u);
  EXPECT_EQ(kitchen.TimesFed(), 1);
  t.Frames(190);
  EXPECT_NEAR(kitchen.At("Foods/Plate").x, plateHome.x, 1.0f);
  EXPECT_TRUE(kitchen.Berries().empty());

  // Out to the map and back in: the fridge is still open and its food can still be taken.
  kitchen.Tap(kitchen.At("ButtonHome"));
  t.RunInput(3);
  ASSERT_EQ(t.app().scenes().activeScene(), "map");
  t.Frames(2);
  t.input().Tap(t.Next(), t.N("Canvas/Main/Objects/DoorKitchen")->rect().WorldPosition());
  t.RunInput(3);
  ASSERT_EQ(t.app().scenes().activeScene(), "kitchen");
  t.Frames(30);
  EXPECT_TRUE(kitchen.FridgeOpen());
  kitchen.Tap(milk);
  t.RunInput(3);
  EXPECT_EQ(kitchen.Berries().size(), 1u);

  // Shut again, the door covers the food: a tap where the milk sits sends nothing to the plate.
  kitchen.Tap(kitchen.At("Fridge") + engine::Vec2{-60, 0});
  t.RunInput(30);
  ASSERT_FALSE(kitchen.FridgeOpen());
  const size_t plops = t.Plays("kitchen_plop");
  kitchen.Tap(milk);
  t.RunInput(30);
  EXPECT_EQ(kitchen.Berries().size(), 1u);
  EXPECT_EQ(t.Plays("kitchen_plop"), plops);
}

TEST(KitchenScene, SprinklesLandWhereTheCakeIsTappedAndTheClothWipesThemAway) {
  BathApp t;
  t.Start("kitchen");
  t.Frames(5);
  KitchenPlay kitchen(t);
  const engine::Vec2 cake = kitchen.At("Cake");
  const std::vector<engine::Vec2> taps = {cake + engine::Vec2{-50, 10}, cake + engine::Vec2{40, -20},
                                          cake + engine::Vec2{0, 30}};
  // (The cake bounces at each tap; the stamps are looked at once it is still again.)
  for (const engine::Vec2& at : taps) {
    kitchen.Tap(at);
    t.RunInput(20);
  }
  ASSERT_EQ(kitchen.Cake().Shown().size(), taps.size());
  for (size_t i = 0; i < taps.size(); ++i) {
    const engine::Vec2 stamp = kitchen.Cake().Shown()[i]->rect().WorldPosition();
    EXPECT_NEAR(stamp.x - 320.0f, taps[i].x, 1.0f) << i;
    EXPECT_NEAR(stamp.y - 568.0f, taps[i].y, 1.0f) << i;
    EXPECT_TRUE(kitchen.Cake().Shown()[i]->node()->ActiveInHierarchy());
  }
  EXPECT_EQ(t.Plays("kitchen_sprinkle"), taps.size());

  // The cloth wipes the cake clean, with its scrubbing sound; the cake can be decorated again.
  kitchen.Tap(kitchen.At("Cloth") + engine::Vec2{0, -60});
  t.RunInput(3);
  EXPECT_EQ(t.Plays("scrub"), 1u);
  EXPECT_TRUE(kitchen.Cake().Shown().empty());
  for (const auto& sprinkle : kitchen.Obj("Cake/Sprinkles")->children())
    EXPECT_FALSE(sprinkle->ActiveInHierarchy()) << sprinkle->name();
  kitchen.Tap(taps[0]);
  t.RunInput(3);
  EXPECT_EQ(kitchen.Cake().Shown().size(), 1u);
}

TEST(KitchenScene, HiddenSurprisesAnswerASingleTap) {
  BathApp t;
  t.Start("kitchen");
  t.Frames(5);
  ExpectSurprisesAnswerATap(t, kObjects,
                            {
                                {"Clock", "Clock/Bird", "kitchen_cuckoo"},
                                {"Sun", "Sun", "kitchen_twinkle"},
                                {"Kettle", "Kettle", "kitchen_whistle"},
                                {"DrawerMouse", "DrawerMouse/Mouse", "squeak"},
                                {"DrawerSpoon", "DrawerSpoon/Spoon", "kitchen_clink"},
                            });
}

TEST(KitchenScene, TheBackKeyLeadsToTheMap) {
  BathApp t;
  t.Start("kitchen");
  t.Frames(3);
  t.input().Press(t.Next(), engine::Key::Back);
  t.RunInput(3);
  EXPECT_EQ(t.app().scenes().activeScene(), "map");
  EXPECT_EQ(t.Plays("click"), 1u);
}

}  // namespace
}  // namespace caretest
