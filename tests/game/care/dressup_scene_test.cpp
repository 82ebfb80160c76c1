// The real dress-up room (content/scenes/dressup.json), played headless with scripted touches through
// the pointer dispatch as a child would: a tap on a garment changes its shade, the arrows beside it
// walk through its colours, the wardrobe opens on hats to choose from; the bear is dressed the same
// (and the wardrobe as open) after a visit to the map and after a restart; small surprises answer a tap. The
// screen is the reference canvas (640 x 1136), so a node is touched at its world position.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/image.h"
#include "engine/node.h"
#include "engine/rect_transform.h"
#include "game/care/care_scene_app.h"
#include "game/care/house_surprises.h"

namespace caretest {
namespace {

constexpr const char* kObjects = "Canvas/Main/Objects/";
constexpr const char* kMusicClip = QUENFOLD_CONTENT_DIR "/audio/bg_dressup.ogg";

class DressUpPlay {
 public:
  explicit DressUpPlay(BathApp& t) : m_t(t) {}
  engine::Node* Obj(const std::string& path) { return m_t.N(std::string(kObjects) + path); }
  std::string Sprite(const std::string& garment) {
    return Obj(garment)->GetBehaviour<engine::Image>()->sprite;
  }
  void Tap(const std::string& path) { TapAt(Obj(path)->rect().WorldPosition()); }
  void TapAt(engine::Vec2 screen) {
    m_t.input().Tap(m_t.Next(), screen);
    m_t.RunInput(3);
  }
  // The wardrobe's door swings open on its hinge (folded away, seen edge-on) and shut (full width).
  bool WardrobeOpen() { return Obj("HatWardrobe/Door")->rect().localScale.x < 0.5f; }
  // The open door, folded back on its hinge at the wardrobe's left side.
  engine::Vec2 OpenDoor() {
    return Obj("HatWardrobe/Door")->rect().WorldPosition() + engine::Vec2{4.0f, 0.0f};
  }
  // The wardrobe's edges on the screen: left, bottom, right, top.
  std::array<float, 4> WardrobeEdges() {
    const auto c = Obj("HatWardrobe")->rect().WorldCorners();
    return {c[0].x, c[0].y, c[2].x, c[2].y};
  }

 private:
  BathApp& m_t;
};

TEST(DressUpScene, ShadesAndColoursChangeByTouchAndTheOutfitIsKept) {
  BathApp t;
  t.Start("dressup");
  t.Frames(3);
  DressUpPlay room(t);
  EXPECT_TRUE(t.audio().IsClipPlaying(kMusicClip));
  EXPECT_EQ(room.Sprite("Top"), "sprites/dressup/top_yellow_light");
  EXPECT_EQ(room.Sprite("Hat"), "sprites/dressup/hat_green_light");
  EXPECT_EQ(room.Sprite("Trousers"), "sprites/dressup/trousers_blue_light");
  EXPECT_EQ(room.Sprite("Shoes"), "sprites/dressup/shoes_red_light");

  // A tap on the top: its darker shade, with a swish; a second tap brings the light one back.
  room.Tap("Top");
  EXPECT_EQ(room.Sprite("Top"), "sprites/dressup/top_yellow_dark");
  EXPECT_EQ(t.Plays("dressup_swish"), 1u);
  // The arrows walk the colours and keep the shade; only their own garment changes.
  room.Tap("TopNext");
  EXPECT_EQ(room.Sprite("Top"), "sprites/dressup/top_red_dark");
  room.Tap("HatNext");
  room.Tap("HatNext");
  EXPECT_EQ(room.Sprite("Hat"), "sprites/dressup/hat_red_light");
  room.Tap("HatPrev");
  EXPECT_EQ(room.Sprite("Hat"), "sprites/dressup/hat_yellow_light");
  // At the first colour the previous arrow has nowhere to go.
  room.Tap("ShoesPrev");
  EXPECT_EQ(room.Sprite("Shoes"), "sprites/dressup/shoes_red_light");
  EXPECT_EQ(room.Sprite("Trousers"), "sprites/dressup/trousers_blue_light");

  // Home to the map and back in through the dress-up door: dressed the same.
  room.Tap("ButtonHome");
  ASSERT_EQ(t.app().scenes().activeScene(), "map");
  t.input().Tap(t.Next(), t.N("Canvas/Main/Objects/DoorDressUp")->rect().WorldPosition());
  t.RunInput(3);
  ASSERT_EQ(t.app().scenes().activeScene(), "dressup");
  t.Frames(2);
  EXPECT_EQ(room.Sprite("Top"), "sprites/dressup/top_red_dark");
  EXPECT_EQ(room.Sprite("Hat"), "sprites/dressup/hat_yellow_light");
  // The colour walk goes on from where it was: back from red to yellow.
  room.Tap("TopPrev");
  EXPECT_EQ(room.Sprite("Top"), "sprites/dressup/top_yellow_dark");

  // And after the game is closed (which saves first) and started again.
  t.input().Quit(t.Next());
  t.RunInput(1);
  ASSERT_TRUE(t.app().quitRequested());
  t.Stop();
  t.Start("dressup");
  t.Frames(2);
  EXPECT_EQ(room.Sprite("Top"), "sprites/dressup/top_yellow_dark");
  EXPECT_EQ(room.Sprite("Hat"), "sprites/dressup/hat_yellow_light");
  EXPECT_EQ(room.Sprite("Shoes"), "sprites/dressup/shoes_red_light");
  // The next tap on the top carries on from its dark shade.
  room.Tap("Top");
  EXPECT_EQ(room.Sprite("Top"), "sprites/dressup/top_yellow_light");
}

TEST(DressUpScene, TheWardrobeOpensOnItsHatsAndStaysOpenWithTheHatChosen) {
  BathApp t;
  t.Start("dressup");
  t.Frames(3);
  DressUpPlay room(t);
  EXPECT_FALSE(room.WardrobeOpen());
  // Shut, the door is in front of the hats: a tap where the blue hat hangs opens the door and
  // chooses nothing yet.
  const engine::Vec2 blueHat = room.Obj("HatWardrobe/Hats/HatBlue")->rect().WorldPosition();
  const engine::Vec2 redHat = room.Obj("HatWardrobe/Hats/HatRed")->rect().WorldPosition();
  room.TapAt(blueHat);
  t.Frames(30);
  EXPECT_TRUE(room.WardrobeOpen());
  EXPECT_EQ(t.Plays("dressup_creak"), 1u);
  EXPECT_EQ(room.Sprite("Hat"), "sprites/dressup/hat_green_light");
  // Open, a tap on a hat puts it on the bear (in the shade it has on), with a swish; then another.
  room.TapAt(blueHat);
  EXPECT_EQ(room.Sprite("Hat"), "sprites/dressup/hat_blue_light");
  EXPECT_EQ(t.Plays("dressup_swish"), 1u);
  room.Tap("Hat");
  EXPECT_EQ(room.Sprite("Hat"), "sprites/dressup/hat_blue_dark");
  room.Tap("HatWardrobe/Hats/HatRed");
  EXPECT_EQ(room.Sprite("Hat"), "sprites/dressup/hat_red_dark");

  // Home to the map and back: still open, still the red hat.
  room.Tap("ButtonHome");
  ASSERT_EQ(t.app().scenes().activeScene(), "map");
  t.input().Tap(t.Next(), t.N("Canvas/Main/Objects/DoorDressUp")->rect().WorldPosition());
  t.RunInput(3);
  ASSERT_EQ(t.app().scenes().activeScene(), "dressup");
  t.Frames(30);
  EXPECT_TRUE(room.WardrobeOpen());
  EXPECT_EQ(room.Sprite("Hat"), "sprites/dressup/hat_red_dark");
  room.Tap("HatWardrobe/Hats/HatBlue");
  EXPECT_EQ(room.Sprite("Hat"), "sprites/dressup/hat_blue_dark");

  // And after a restart; a tap on its open door shuts it again.
  t.input().Quit(t.Next());
  t.RunInput(1);
  t.Stop();
  t.Start("dressup");
  t.Frames(30);
  EXPECT_TRUE(room.WardrobeOpen());
  EXPECT_EQ(room.Sprite("Hat"), "sprites/dressup/hat_blue_dark");
  room.TapAt(room.OpenDoor());
  t.Frames(30);
  EXPECT_FALSE(room.WardrobeOpen());
  room.TapAt(redHat);
  t.Frames(30);
  EXPECT_EQ(room.Sprite("Hat"), "sprites/dressup/hat_blue_dark") << "the shut door keeps the hats in";
}

TEST(DressUpScene, NoHatIsReachedBesideTheShutWardrobe) {
  BathApp t;
  t.Start("dressup");
  t.Frames(3);
  DressUpPlay room(t);
  ASSERT_FALSE(room.WardrobeOpen());
  // Just outside the shut door, next to where each hat hangs: within the finger-sized area a small
  // picture is touched in, yet the hats are shut in and nothing there answers.
  // Above the door over the red hat, and under it over the blue one (clear of the hat arrow's own
  // area beside the bear's hat).
  const std::array<float, 4> edges = room.WardrobeEdges();
  const float left = edges[0], bottom = edges[1], top = edges[3];
  const float redX = room.Obj("HatWardrobe/Hats/HatRed")->rect().WorldPosition().x;
  const struct {
    const char* hat;
    engine::Vec2 besideTheDoor;
  } cases[] = {
      {"HatRed", {redX, top + 8.0f}},
      {"HatBlue", {left + 88.0f, bottom - 8.0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hat);
    room.TapAt(c.besideTheDoor);
    t.Frames(30);
    EXPECT_FALSE(room.WardrobeOpen());
    EXPECT_EQ(room.Sprite("Hat"), "sprites/dressup/hat_green_light");
    EXPECT_EQ(t.Plays("dressup_swish"), 0u);
  }
}

TEST(DressUpScene, HiddenSurprisesAnswerASingleTap) {
  BathApp t;
  t.Start("dressup");
  t.Frames(3);
  ExpectSurprisesAnswerATap(t, kObjects,
                            {
                                {"Mirror", "Mirror/Wink", "dressup_twinkle"},
                                {"Chick", "Chick", "squeak"},
                                {"Sock", "Sock", "giggle"},
                                {"Frame", "Frame", "bounce"},
                                {"Nose", "Nose", "giggle"},
                            });
  // None of them changes what the bear wears.
  DressUpPlay room(t);
  EXPECT_EQ(room.Sprite("Top"), "sprites/dressup/top_yellow_light");
  EXPECT_EQ(room.Sprite("Hat"), "sprites/dressup/hat_green_light");
}

TEST(DressUpScene, AStickerDroppedOnTheTopSticksThereAndStaysAfterARestart) {
  BathApp t;
  t.Start("dressup");
  t.Frames(3);
  DressUpPlay room(t);
  const engine::Vec2 onTheTop = room.Obj("Top")->rect().WorldPosition() + engine::Vec2{40.0f, 30.0f};
  t.input().Drag(t.Next(), {room.Obj("StickerStar")->rect().WorldPosition(), onTheTop}, 30);
  t.RunInput(30);
  // Stuck: it now belongs to the top, where it was let go, and made its sound.
  engine::Node* sticker = room.Obj("Top/StickerStar");
  ASSERT_NE(sticker, nullptr);
  EXPECT_NEAR(sticker->rect().WorldPosition().x, onTheTop.x, 2.0f);
  EXPECT_NEAR(sticker->rect().WorldPosition().y, onTheTop.y, 2.0f);
  EXPECT_EQ(t.Plays("dressup_swish"), 1u);
  // A sticker let go on the wall stays on the wall, belonging to no garment.
  const engine::Vec2 onTheWall = {560.0f, 700.0f};
  t.input().Drag(t.Next(), {room.Obj("StickerHeart")->rect().WorldPosition(), onTheWall}, 30);
  t.RunInput(30);
  ASSERT_NE(room.Obj("StickerHeart"), nullptr);
  EXPECT_NEAR(room.Obj("StickerHeart")->rect().WorldPosition().x, onTheWall.x, 2.0f);

  t.input().Quit(t.Next());
  t.RunInput(1);
  t.Stop();
  t.Start("dressup");
  t.Frames(3);
  sticker = room.Obj("Top/StickerStar");
  ASSERT_NE(sticker, nullptr) << "still on the top after a restart";
  EXPECT_NEAR(sticker->rect().WorldPosition().x, onTheTop.x, 2.0f);
  EXPECT_NEAR(sticker->rect().WorldPosition().y, onTheTop.y, 2.0f);
}

TEST(DressUpScene, AGarmentWithAStickerOnItStillChangesColourAndShade) {
  BathApp t;
  t.Start("dressup");
  t.Frames(3);
  DressUpPlay room(t);
  t.input().Drag(t.Next(),
                 {room.Obj("StickerFlower")->rect().WorldPosition(),
                  room.Obj("Hat")->rect().WorldPosition() + engine::Vec2{-30.0f, 20.0f}},
                 30);
  t.RunInput(30);
  ASSERT_NE(room.Obj("Hat/StickerFlower"), nullptr);
  room.Tap("HatNext");
  EXPECT_EQ(room.Sprite("Hat"), "sprites/dressup/hat_yellow_light");
  room.Tap("HatWardrobe");
  t.Frames(30);
  room.Tap("HatWardrobe/Hats/HatBlue");
  EXPECT_EQ(room.Sprite("Hat"), "sprites/dressup/hat_blue_light");
  // Beside the sticker: a tap on the sticker itself lifts it to be placed elsewhere.
  room.TapAt(room.Obj("Hat")->rect().WorldPosition() + engine::Vec2{70.0f, 0.0f});
  EXPECT_EQ(room.Sprite("Hat"), "sprites/dressup/hat_blue_dark");
}

// The places the room saves are anchored places: a room saved by an earlier build of the game (the
// file below, as it wrote it after a first visit) must open with the clothes on the bear and the
// wardrobe on its wall, however the room now fits a shorter screen.
TEST(DressUpScene, AnOutfitSavedByAnEarlierBuildComesBackOnTheBear) {
  const char* kEarlierSave = R"({"m_sceneData":[{"m_sceneId":"dressup","m_saveables":[
    {"id":"HatWardrobe","kv":[{"k":"x","v":"195"},{"k":"y","v":"153"},{"k":"parent","v":""},{"k":"in_root","v":"1"},{"k":"sibling","v":"4"}]},
    {"id":"Trousers","kv":[{"k":"x","v":"0"},{"k":"y","v":"-225"},{"k":"parent","v":""},{"k":"in_root","v":"1"},{"k":"sibling","v":"7"}]},
    {"id":"Shoes","kv":[{"k":"x","v":"0"},{"k":"y","v":"-340"},{"k":"parent","v":""},{"k":"in_root","v":"1"},{"k":"sibling","v":"8"}]},
    {"id":"Top","kv":[{"k":"x","v":"0"},{"k":"y","v":"-60"},{"k":"parent","v":""},{"k":"in_root","v":"1"},{"k":"sibling","v":"9"}]},
    {"id":"Hat","kv":[{"k":"x","v":"0"},{"k":"y","v":"252"},{"k":"parent","v":""},{"k":"in_root","v":"1"},{"k":"sibling","v":"10"}]}]}]})";
  const std::array<std::string, 5> kSaved = {"HatWardrobe", "Trousers", "Shoes", "Top", "Hat"};
  std::array<engine::Vec2, 5> fresh;
  {
    BathApp t;
    t.Start("dressup");
    DressUpPlay room(t);
    for (size_t i = 0; i < kSaved.size(); ++i) fresh[i] = room.Obj(kSaved[i])->rect().WorldPosition();
  }
  BathApp t;
  t.WriteData("ptddata.txt", kEarlierSave);
  t.Start("dressup");
  t.Frames(3);
  DressUpPlay room(t);
  for (size_t i = 0; i < kSaved.size(); ++i) {
    const engine::Vec2 restored = room.Obj(kSaved[i])->rect().WorldPosition();
    EXPECT_NEAR(restored.x, fresh[i].x, 1.0f) << kSaved[i];
    EXPECT_NEAR(restored.y, fresh[i].y, 1.0f) << kSaved[i];
  }
}

}  // namespace
}  // namespace caretest
