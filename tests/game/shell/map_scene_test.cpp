// The real scene map (content/scenes/map.json), played headless with scripted touches through the
// pointer dispatch: every place of the house has a door; doors of places that are built open onto
// them, the others stand shut (they still knock when touched, and the child stays on the map); the
// home button and the back key lead to the menu. The screen is the reference canvas (640 x 1136), so
// a node is touched at its world position.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/backend.h"
#include "engine/node.h"
#include "engine/rect_transform.h"
#include "game/care/care_scene_app.h"
#include "game/shell/quenfold_ptd_scene_door.h"

namespace {

using caretest::BathApp;
using quenfold::pretend::QuenfoldPtdSceneDoor;

constexpr const char* kObjects = "Canvas/Main/Objects/";
constexpr const char* kMapMusic = QUENFOLD_CONTENT_DIR "/audio/bg_map.ogg";

struct DoorCase {
  const char* node;
  const char* scene;
  bool built;
};
// Which places are built is a fact of the content (content/build.json); the table follows it.
const std::vector<DoorCase> kDoors = {
    {"DoorBath", "bath", true},     {"DoorKitchen", "kitchen", true}, {"DoorDressUp", "dressup", true},
    {"DoorDoctor", "doctor", true}, {"DoorDrawing", "drawing", true}, {"DoorGames", "minigame_lobby", true},
    {"DoorShop", "shop", true},
};

struct Box {
  float minX, minY, maxX, maxY;
  bool Overlaps(const Box& o) const {
    return minX < o.maxX && o.minX < maxX && minY < o.maxY && o.minY < maxY;
  }
};

class MapPlay {
 public:
  explicit MapPlay(BathApp& t) : m_t(t) {}
  engine::Node* Obj(const std::string& path) { return m_t.N(std::string(kObjects) + path); }
  QuenfoldPtdSceneDoor* Door(const std::string& name) {
    return Obj(name)->GetBehaviour<QuenfoldPtdSceneDoor>();
  }
  Box BoxOf(const std::string& path) {
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    for (engine::Vec2 c : Obj(path)->rect().WorldCorners()) {
      b.minX = std::min(b.minX, c.x);
      b.minY = std::min(b.minY, c.y);
      b.maxX = std::max(b.maxX, c.x);
      b.maxY = std::max(b.maxY, c.y);
    }
    return b;
  }
  void Tap(const std::string& path) {
    m_t.input().Tap(m_t.Next(), Obj(path)->rect().WorldPosition());
    m_t.RunInput(3);
  }
  void Back() {
    m_t.input().Press(m_t.Next(), engine::Key::Back);
    m_t.RunInput(3);
  }

 private:
  BathApp& m_t;
};

TEST(MapScene, BuiltPlacesHaveOpenDoorsAndThePlacesStillToComeStandShut) {
  BathApp t;
  t.Start("map");
  t.Frames(3);
  MapPlay map(t);
  EXPECT_TRUE(t.audio().IsClipPlaying(kMapMusic));
  for (const DoorCase& d : kDoors) {
    SCOPED_TRACE(d.node);
    QuenfoldPtdSceneDoor* door = map.Door(d.node);
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->m_sceneName, d.scene);
    EXPECT_EQ(door->IsOpen(), d.built);
    // Shut doors are there, looking shut: exactly one of the two looks shows.
    EXPECT_EQ(map.Obj(std::string(d.node) + "/Open")->ActiveInHierarchy(), d.built);
    EXPECT_EQ(map.Obj(std::string(d.node) + "/Closed")->ActiveInHierarchy(), !d.built);
    EXPECT_TRUE(map.Obj(d.node)->ActiveInHierarchy());
  }
  // Nobody has fed the bear yet: no heart on the kitchen door.
  EXPECT_FALSE(map.Obj("DoorKitchen/Fed")->ActiveInHierarchy());
}

TEST(MapScene, DoorsAreBigOnScreenAndKeepClearOfEachOtherAndTheHomeButton) {
  BathApp t;
  t.Start("map");
  MapPlay map(t);
  std::vector<std::string> targets = {"ButtonHome"};
  for (const DoorCase& d : kDoors) targets.push_back(d.node);
  const Box screen{0, 0, 640, 1136};
  for (size_t i = 0; i < targets.size(); ++i) {
    SCOPED_TRACE(targets[i]);
    const Box b = map.BoxOf(targets[i]);
    EXPECT_GE(b.maxX - b.minX, 50.0f);
    EXPECT_GE(b.maxY - b.minY, 50.0f);
    EXPECT_GE(b.minX, screen.minX);
    EXPECT_GE(b.minY, screen.minY);
    EXPECT_LE(b.maxX, screen.maxX);
    EXPECT_LE(b.maxY, screen.maxY);
    for (size_t j = i + 1; j < targets.size(); ++j)
      EXPECT_FALSE(b.Overlaps(map.BoxOf(targets[j]))) << targets[j];
  }
}

// Every place of the game is built now, so a shut door is shown on a small scene of its own: build
// order "play" and "other"; one door leads to "other", one to a place the build does not have.
TEST(MapScene, ADoorToAPlaceNotBuiltStandsShutAndItsWayIsRefused) {
  caretest::CareSceneApp t;
  auto door = [](const std::string& name, const std::string& scene) {
    const std::string ev = "ev_to_" + scene;
    return R"({ "name": ")" + name + R"(", "rect": { "pos": [0, 0], "size": [200, 200] }, "behaviours": [
      { "type": "Image" }, { "type": "PtdObject" },
      { "type": "PtdNavigatorScene", "m_navSceneEvs": [ { "m_type": "Global", "m_senderId": "door", "m_eventId": ")" +
           ev + R"(", "m_sceneId": ")" + scene + R"(" } ] },
      { "type": "QuenfoldPtdSceneDoor", "m_sceneName": ")" +
           scene + R"(", "m_openLook": "@Canvas/Main/Objects/)" + name + R"(/Open",
        "m_closedLook": "@Canvas/Main/Objects/)" +
           name + R"(/Closed" } ],
      "children": [ { "name": "Open", "behaviours": [ { "type": "Image" } ] },
                    { "name": "Closed", "active": false, "behaviours": [ { "type": "Image" } ] } ] })";
  };
  std::string scene = caretest::CareSceneApp::Scene(
      "play", door("DoorBuilt", "other") + ", " + door("DoorNotBuilt", "nowhere"));
  const std::string starter = R"("m_sceneControllerObjs": ["@GameController"])";
  scene.replace(
      scene.find(starter), starter.size(),
      R"("m_sceneControllerObjs": ["@GameController", "@Canvas/Main/Objects/DoorBuilt", "@Canvas/Main/Objects/DoorNotBuilt"])");
  t.Content("scenes/play.json", scene);
  t.Start();
  t.Frames(2);
  auto* built = t.Get<QuenfoldPtdSceneDoor>("Canvas/Main/Objects/DoorBuilt");
  auto* notBuilt = t.Get<QuenfoldPtdSceneDoor>("Canvas/Main/Objects/DoorNotBuilt");
  ASSERT_NE(built, nullptr);
  ASSERT_NE(notBuilt, nullptr);
  EXPECT_TRUE(built->IsOpen());
  EXPECT_FALSE(notBuilt->IsOpen());
  EXPECT_FALSE(t.Obj("DoorNotBuilt/Open")->ActiveInHierarchy());
  EXPECT_TRUE(t.Obj("DoorNotBuilt/Closed")->ActiveInHierarchy());
  EXPECT_TRUE(t.Obj("DoorBuilt/Open")->ActiveInHierarchy());
  EXPECT_FALSE(t.Obj("DoorBuilt/Closed")->ActiveInHierarchy());

  // The shut door's way is refused: the child stays.
  t.Send("door", "ev_to_nowhere");
  t.Frames(3);
  EXPECT_EQ(t.app().scenes().activeScene(), "play");
  t.Send("door", "ev_to_other");
  t.Frames(3);
  EXPECT_EQ(t.app().scenes().activeScene(), "other");
}

TEST(MapScene, AnOpenDoorLeadsIntoItsPlaceAndTheMapIsTheSameAfterARestart) {
  BathApp t;
  for (const DoorCase& d : kDoors) {
    if (!d.built) continue;
    SCOPED_TRACE(d.node);
    t.Start("map");
    MapPlay map(t);
    const size_t knocks = t.Plays("map_knock");
    map.Tap(d.node);
    t.Frames(3);
    EXPECT_EQ(t.Plays("map_knock"), knocks + 1);
    EXPECT_EQ(t.app().scenes().activeScene(), d.scene);
    EXPECT_FALSE(t.audio().IsClipPlaying(kMapMusic));
    // Leaving for a place saved the game; the next start finds the same doors.
    t.Stop();
  }
  t.Start("map");
  MapPlay map(t);
  for (const DoorCase& d : kDoors) EXPECT_EQ(map.Door(d.node)->IsOpen(), d.built) << d.node;
}

TEST(MapScene, TheHomeButtonAndTheBackKeyLeadToTheMenu) {
  for (bool byBackKey : {false, true}) {
    SCOPED_TRACE(byBackKey ? "back key" : "home button");
    BathApp t;
    t.Start("map");
    MapPlay map(t);
    const size_t clicks = t.Plays("click");
    if (byBackKey)
      map.Back();
    else
      map.Tap("ButtonHome");
    t.Frames(2);
    EXPECT_EQ(t.app().scenes().activeScene(), "menu");
    // The back key presses the home button, sound and all.
    EXPECT_EQ(t.Plays("click"), clicks + 1);
  }
}

}  // namespace
