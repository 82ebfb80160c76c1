// The real kitchen (content/scenes/kitchen.json), played headless with scripted touches through the
// pointer dispatch as a child would: feed the bear the apple (it chews and wiggles, the apple comes
// back on the table), let the carrot go high in the air (it falls onto the table), open the fridge,
// then leave through the home button, come back through the map, and start the game again. The screen
// is the reference canvas (640 x 1136), so a canvas position (x, y) is the screen point (320 + x, 568 + y).

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/backend.h"
#include "engine/node.h"
#include "engine/rect_transform.h"
#include "game/care/care_scene_app.h"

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
  // The fridge door swings open on its hinge (narrow seen edge-on) and shut again (full width).
  bool FridgeOpen() { return Obj("Fridge/Door")->rect().localScale.x < 0.5f; }

 private:
  BathApp& m_t;
};

TEST(KitchenScene, TheBearEatsTheFoodTheCarrotFallsOntoTheTableAndTheFridgeStaysOpen) {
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
  // ... and back home on the table once it has respawned.
  t.Frames(150);
  EXPECT_NEAR(kitchen.At("Foods/Apple").x, appleHome.x, 1.0f);
  EXPECT_NEAR(kitchen.At("Foods/Apple").y, appleHome.y, 1.0f);
  EXPECT_NEAR(kitchen.Obj("Foods/Apple")->rect().WorldScale().x, 1.0f, 0.02f);
  EXPECT_NEAR(kitchen.Obj("Bear")->rect().localScale.x, 1.0f, 0.01f);

  // --- the carrot let go high up, over the table's middle: it falls and stands on the table top.
  const engine::Vec2 carrotHome = kitchen.At("Foods/Carrot");
  kitchen.Drag(carrotHome, {-20, 420}, 30);
  t.RunInput(120);
  const engine::Vec2 carrotLeft = kitchen.At("Foods/Carrot");
  EXPECT_NEAR(carrotLeft.x, -20.0f, 2.0f);
  EXPECT_NEAR(carrotLeft.y, carrotHome.y, 4.0f) << "on the table, like where it started";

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
