// The component playground (content/scenes/playground.json), played headless over the real content
// folder with scripted fingers through the engine's pointer dispatch: it loads without complaint,
// carries every component of the catalogue it is there to show, its objects follow the finger (two
// fingers at once too), and each station reacts to its gesture the way it shows on screen. The
// screen is the reference canvas (640 x 1136), so canvas units are screen pixels.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app.h"
#include "engine/behaviour.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/rect_transform.h"
#include "platform/headless/headless_backend.h"
#include "pretend/core/ptd_object.h"
#include "support/real_content_game.h"

namespace scenetest {
namespace {

constexpr float kDt = 1.0f / 64.0f;
constexpr const char* kObjects = "Canvas/Main/Objects/";

// The real content with a scratch data folder of its own, started on the playground.
class Playground : public testsupport::RealContentGame {
 public:
  Playground() : RealContentGame(testsupport::ScratchDataPath("playground", TestName())) {
    backend().clock.SetDelta(kDt);
  }

  // Loads the scene and runs its first frame (the game controller starts there).
  bool Start() {
    const bool loaded = RealContentGame::Start().scenes().LoadSceneNow("playground");
    app().RunFrame();
    return loaded;
  }

  engine::Node* Obj(const std::string& path) { return N(std::string(kObjects) + path); }
  static engine::Vec2 ScreenOf(const engine::Node* n) { return n->rect().WorldPosition(); }

 private:
  static std::string TestName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
  }
};

void CollectTypes(const engine::Node& node, std::set<std::string, std::less<>>& out) {
  for (const auto& b : node.behaviours()) out.emplace(b->TypeName());
  for (const auto& child : node.children()) CollectTypes(*child, out);
}

TEST(PlaygroundScene, LoadsAndPlaysWithoutAnErrorOrWarning) {
  engine::LogCapture log;
  Playground t;
  ASSERT_TRUE(t.Start());
  t.Frames(120);
  for (const engine::LogLine& line : log.Lines()) EXPECT_EQ(line.level, engine::LogLevel::Info) << line.text;
}

TEST(PlaygroundScene, CarriesEveryComponentOfTheCatalogue) {
  Playground t;
  ASSERT_TRUE(t.Start());
  std::set<std::string, std::less<>> types;
  for (const auto& root : t.app().world().roots()) CollectTypes(*root, types);
  for (const char* type :
       {"PtdDraggable",   "PtdDragSnapBack",  "PtdDragCol",       "PtdDragCounter", "PtdDragCounterReceiver",
        "PtdDragDrop",    "PtdDragStay",      "PtdTappable",      "PtdPressable",   "PtdScrollable",
        "PtdSelection",   "PtdSideSelection", "PtdStickable",     "PtdAttachable",  "PtdStackable",
        "PtdAllignable",  "PtdCloneable",     "PtdFoodCloneable", "PtdPoolable",    "PtdDestroyer",
        "PtdRespawnable", "PtdActivator",     "PtdGravityable",   "PtdGroundable",  "PtdMovable",
        "PtdLayerable",   "PtdCanvas",        "PtdDrawer",        "PtdRenderer",    "PtdFoodRenderer"})
    EXPECT_TRUE(types.count(type)) << type << " is not shown in the playground";
}

TEST(PlaygroundScene, TwoFingersDragTheBallAndTheStarAtOnce) {
  Playground t;
  ASSERT_TRUE(t.Start());
  engine::Node* ball = t.Obj("Ball");
  engine::Node* star = t.Obj("Star");
  const engine::Vec2 ballHome = ball->rect().anchoredPosition;
  const engine::Vec2 starHome = star->rect().anchoredPosition;
  const engine::Vec2 ballAt = Playground::ScreenOf(ball);
  const engine::Vec2 starAt = Playground::ScreenOf(star);

  // The ball goes 160 px right and the star 150 px down, in the same frames, each with its own finger.
  const long start = t.Next();
  const long up = t.input().Drag(start, {ballAt, ballAt + engine::Vec2{160, 0}}, 40, 1);
  t.input().Drag(start, {starAt, starAt + engine::Vec2{0, -150}}, 40, 2);
  t.RunThrough(up - 1);
  const float ballMoved = ball->rect().anchoredPosition.x - ballHome.x;
  EXPECT_NEAR(ballMoved, 160, 1e-3f);
  EXPECT_FLOAT_EQ(ball->rect().anchoredPosition.y, ballHome.y);
  EXPECT_NEAR(star->rect().anchoredPosition.y - starHome.y, -150, 1e-3f);
  EXPECT_FLOAT_EQ(star->rect().anchoredPosition.x, starHome.x);

  // Let go: the plain drag stays where it is, the snap-back glides home (0.35 s).
  t.RunInput(40);
  EXPECT_NEAR(ball->rect().anchoredPosition.x - ballHome.x, ballMoved, 1e-3f);
  EXPECT_FLOAT_EQ(star->rect().anchoredPosition.x, starHome.x);
  EXPECT_FLOAT_EQ(star->rect().anchoredPosition.y, starHome.y);
  EXPECT_FALSE(star->GetBehaviour<vantrel::pretend::PtdObject>()->IsInAction());
}

TEST(PlaygroundScene, RubbingThePigCleanMakesItSparkle) {
  Playground t;
  ASSERT_TRUE(t.Start());
  engine::Node* sponge = t.Obj("Sponge");
  const engine::Vec2 from = Playground::ScreenOf(sponge);
  const engine::Vec2 spot1 = Playground::ScreenOf(t.Obj("Pig/Spot1"));
  const engine::Vec2 spot2 = Playground::ScreenOf(t.Obj("Pig/Spot2"));
  // Up to the first spot, then back and forth between the two for about three seconds.
  std::vector<engine::Vec2> path{from, spot1};
  for (int i = 0; i < 8; ++i) path.push_back(i % 2 ? spot1 : spot2);
  t.input().Drag(t.Next(), path, 200);
  t.RunInput(30);
  EXPECT_FALSE(t.Obj("Pig/Spot1/Mud")->activeSelf());
  EXPECT_FALSE(t.Obj("Pig/Spot2/Mud")->activeSelf());
  EXPECT_TRUE(t.Obj("Pig/Sparkle")->activeSelf());
}

// One station's gesture and what it shows afterwards: `shown` becomes visible, or, when `parent` is
// set, `shown` ends up under that node.
struct StationCase {
  const char* name;
  enum Kind { Tap, Hold, Drag } kind;
  const char* at;      // the node touched
  const char* to;      // drags: the node the finger goes to
  const char* shown;   // the node that becomes visible (or moves)
  const char* parent;  // null, or the node `shown` ends up under
};

void PrintTo(const StationCase& c, std::ostream* os) {
  *os << c.name;
}

class PlaygroundStation : public ::testing::TestWithParam<StationCase> {};

TEST_P(PlaygroundStation, ReactsToItsGesture) {
  const StationCase& c = GetParam();
  Playground t;
  ASSERT_TRUE(t.Start());
  engine::Node* touched = t.Obj(c.at);
  engine::Node* shown = t.Obj(c.shown);
  ASSERT_NE(touched, nullptr) << c.at;
  ASSERT_NE(shown, nullptr) << c.shown;
  engine::Node* parent = c.parent ? t.Obj(c.parent) : nullptr;
  if (c.parent) {
    ASSERT_NE(parent, nullptr) << c.parent;
    EXPECT_NE(shown->parent(), parent) << "not there before the gesture";
  } else {
    EXPECT_FALSE(shown->activeSelf()) << "hidden before the gesture";
  }

  const engine::Vec2 from = Playground::ScreenOf(touched);
  switch (c.kind) {
    case StationCase::Tap:
      t.input().Tap(t.Next(), from);
      break;
    case StationCase::Hold:
      // The press's hold event comes after 0.8 s.
      t.input().Hold(t.Next(), from, 64);
      break;
    case StationCase::Drag: {
      // Past the target by 40 px, to make up for the distance the object trails the finger.
      const engine::Vec2 target = Playground::ScreenOf(t.Obj(c.to));
      const engine::Vec2 d = target - from;
      const float len = std::sqrt(d.x * d.x + d.y * d.y);
      t.input().Drag(t.Next(), {from, target + d * (40.0f / len)}, 30);
      break;
    }
  }
  t.RunInput(40);
  if (parent)
    EXPECT_EQ(shown->parent(), parent);
  else
    EXPECT_TRUE(shown->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Stations, PlaygroundStation,
    ::testing::Values(
        StationCase{"TheLampLightsUp", StationCase::Tap, "Lamp/Pic", nullptr, "Lamp/Glow", nullptr},
        StationCase{"TheAppleDropsIntoTheBasket", StationCase::Drag, "Apple", "Basket", "Basket/Check",
                    nullptr},
        StationCase{"TheBrushDipsIntoTheRedPot", StationCase::Drag, "Brush", "PotRed", "Brush/TipRed",
                    nullptr},
        StationCase{"AHeldPressMakesAHeart", StationCase::Hold, "Press/Pic", nullptr, "Hearts/Row/Heart3",
                    nullptr},
        StationCase{"TheHatHangsOnThePeg", StationCase::Tap, "HangButton", nullptr, "Hat", "Peg/Hook"},
        StationCase{"ThePearSticksIntoTheRow", StationCase::Drag, "Pear", "Tray", "Pear", "Tray/Row"},
        StationCase{"ABlockSticksOntoTheTower", StationCase::Drag, "BlockRed", "Tower", "BlockRed",
                    "Tower/Pile"},
        StationCase{"AStickerGoesOnThePage", StationCase::Tap, "StarButton", nullptr,
                    "Page/Stickers/Sticker4", nullptr},
        StationCase{"TheJarGivesACookie", StationCase::Tap, "GiveButton", nullptr, "Cookie1", nullptr},
        StationCase{"AFruitIsPicked", StationCase::Tap, "Picker/Strip/Mark1", nullptr, "Picker/Strip/Mark1",
                    nullptr},
        StationCase{"APaintIsPicked", StationCase::Tap, "Colours/Strip/Paint", nullptr, "Preview/paint_red",
                    nullptr}),
    [](const ::testing::TestParamInfo<StationCase>& info) { return std::string(info.param.name); });

// The second page (behind the "more" tab): a toy lifted above the table falls back onto it, the
// teddy let go low on the rug is drawn in front of the pig, the crayon draws on the papers and the
// cake takes a sprinkle where it is tapped.
TEST(PlaygroundScene, TheSecondPageShowsFallingLayeringDrawingAndStamping) {
  Playground t;
  ASSERT_TRUE(t.Start());
  engine::Node* page = t.app().world().FindPath("Canvas/Main/Physics");
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->activeSelf());
  t.input().Tap(t.Next(), Playground::ScreenOf(t.Obj("MoreTab")));
  t.RunInput(2);
  ASSERT_TRUE(page->activeSelf());
  auto at = [&](const std::string& path) { return page->FindPath(path); };

  engine::Node* ball = at("Room/Toys/ToyBall");
  const engine::Vec2 rest = ball->rect().anchoredPosition;
  const engine::Vec2 from = Playground::ScreenOf(ball);
  t.input().Drag(t.Next(), {from, from + engine::Vec2{0, 300}}, 20);
  t.RunInput(1);
  EXPECT_GT(ball->rect().anchoredPosition.y, rest.y + 200) << "let go high above the table";
  t.Frames(120);
  EXPECT_NEAR(ball->rect().anchoredPosition.y, rest.y, 30.0f) << "back on the table top";
  EXPECT_FALSE(ball->GetBehaviour<vantrel::pretend::PtdObject>()->IsInAction());

  engine::Node* teddy = at("Room/Toys/Teddy");
  engine::Node* pig = at("Room/Toys/ToyPig");
  const engine::Vec2 low = Playground::ScreenOf(pig) + engine::Vec2{-40, -50};
  t.input().Drag(t.Next(), {Playground::ScreenOf(teddy), low}, 30);
  t.RunInput(60);
  EXPECT_GT(teddy->SiblingIndex(), pig->SiblingIndex()) << "the teddy stands lower: in front";

  engine::Node* crayon = at("Draw/Crayon");
  const engine::Vec2 paper = Playground::ScreenOf(at("Draw/PaperA"));
  t.input().Drag(t.Next(),
                 {Playground::ScreenOf(crayon), paper + engine::Vec2{-40, 60}, paper + engine::Vec2{40, 0}},
                 30);
  t.RunInput(2);
  size_t dots = 0;
  for (const auto& child : at("Draw/PaperA")->children()) dots += child->activeSelf();
  EXPECT_GT(dots, 10u);

  const size_t before = at("Stamp/Cake")->ChildCount();
  t.input().Tap(t.Next(), Playground::ScreenOf(at("Stamp/Cake")));
  t.RunInput(2);
  EXPECT_EQ(at("Stamp/Cake")->ChildCount(), before + 1);
}

}  // namespace
}  // namespace scenetest
