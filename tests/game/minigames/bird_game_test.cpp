// The bird game in its real scene, through the engine's pointer dispatch with fixed random seeds:
// lane changes and the taps that must do nothing, catching and missing items, aeroplane hits and the
// protection after one, and the two ways the game ends.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/ui_elements.h"
#include "foundation/random_seed_scope.h"
#include "game/care/care_scene_app.h"
#include "game/minigames/bird.h"
#include "game/minigames/bird_game_controller.h"
#include "game/minigames/obstacle.h"
#include "game/minigames/obstacle_controller.h"

namespace caretest {
namespace {

using quenfold::bird::Bird;
using quenfold::bird::BirdGameController;
using quenfold::bird::Obstacle;
using quenfold::bird::ObstacleController;

constexpr engine::Vec2 kLeftHalf{120.0f, 500.0f};
constexpr engine::Vec2 kRightHalf{520.0f, 500.0f};

class BirdPlay {
 public:
  explicit BirdPlay(BathApp& t) : m_t(t) {}

  engine::Node* GameNode() { return m_t.N("Canvas/Main/Objects/Game"); }
  BirdGameController& Game() { return *GameNode()->GetBehaviour<BirdGameController>(); }
  ObstacleController& Spawner() { return *GameNode()->GetBehaviour<ObstacleController>(); }
  Bird& TheBird() { return *m_t.N("Canvas/Main/Objects/Game/Bird")->GetBehaviour<Bird>(); }
  engine::Vec2 BirdAt() { return TheBird().rect().anchoredPosition; }
  bool Heart(int i) { return m_t.N("Canvas/Main/Objects/Hud/Lives/Heart" + std::to_string(i))->activeSelf(); }

  // Past the bird's entry, with nothing falling yet.
  void Enter() {
    m_t.Frames(2 * 60 + 10);
    ASSERT_FALSE(TheBird().IsEntering());
  }
  // Runs frames with only `mine` falling: whatever the spawner sends meanwhile is taken away, so a
  // test decides what meets the bird.
  void FramesWithOnly(const Obstacle* mine, int n) {
    for (int i = 0; i < n; ++i) {
      for (Obstacle* o : Spawner().GetObstacles())
        if (o != mine && o->node()->activeSelf()) o->Reset();
      m_t.Frames(1);
    }
  }
  // Drops an object of `type` in the bird's lane, `above` units above the bird, and returns it.
  Obstacle& Drop(int type, float above) {
    Obstacle* o = Spawner().GetObstacles().back();
    o->Reset();
    o->Show(BirdAt().x, BirdAt().y + above, TheBird().CurrentCol(), type,
            Spawner().m_sprite[static_cast<size_t>(type)]);
    return *o;
  }
  void TapAt(engine::Vec2 screen, int pointer = 0) { m_t.input().Tap(m_t.Next(), screen, pointer); }

 private:
  BathApp& m_t;
};

TEST(BirdGame, TapsMoveTheBirdOneLaneAndNotPastTheEdgesNorWhileItFliesIn) {
  vantrel::ScopedRandomSeed seed(21);
  BathApp t;
  t.Start("minigame_bird");
  BirdPlay play(t);
  // Flying in: taps are ignored.
  play.TapAt(kRightHalf);
  t.RunInput(2);
  EXPECT_EQ(play.TheBird().CurrentCol(), 1);
  EXPECT_EQ(t.Plays("bird_move"), 0u);
  play.Enter();
  // Two quick taps to the right: one lane, then the edge; the sound only for the move.
  play.TapAt(kRightHalf);
  t.input().Tap(t.Next() + 3, kRightHalf);
  t.RunInput(40);
  EXPECT_EQ(play.TheBird().CurrentCol(), 2);
  EXPECT_NEAR(play.BirdAt().x, play.Game().Lanes()[2], 0.5f);
  EXPECT_EQ(t.Plays("bird_move"), 1u);
  // Two fingers at once, one on each half: the bird ends where it was.
  play.TapAt(kLeftHalf, 0);
  play.TapAt(kRightHalf, 1);
  t.RunInput(40);
  EXPECT_EQ(play.TheBird().CurrentCol(), 2);
  // All the way left, and once more.
  for (int i = 0; i < 3; ++i) {
    play.TapAt(kLeftHalf);
    t.RunInput(40);
  }
  EXPECT_EQ(play.TheBird().CurrentCol(), 0);
  EXPECT_NEAR(play.BirdAt().x, play.Game().Lanes()[0], 0.5f);
}

TEST(BirdGame, AnItemIsCaughtUntilItIsSixtyPastTheBirdsCentre) {
  struct Row {
    float above;  // where the item starts; it falls 5 units before the first check
    bool caught;
  };
  for (const Row row : {Row{200.0f, true}, Row{-54.0f, true}, Row{-56.0f, false}}) {
    SCOPED_TRACE(row.above);
    vantrel::ScopedRandomSeed seed(4);
    BathApp t;
    t.Start("minigame_bird");
    BirdPlay play(t);
    play.Enter();
    Obstacle& cake = play.Drop(ObstacleController::m_obsTypeCake, row.above);
    play.FramesWithOnly(&cake, 90);
    EXPECT_EQ(play.Game().Score(), row.caught ? 10 : 0);
    EXPECT_EQ(t.Plays("hit_item"), row.caught ? 1u : 0u);
    EXPECT_EQ(play.Game().Lives(), 3);
  }
}

TEST(BirdGame, AnAeroplaneWarnsOnceOnScreenAndTheFourthHitEndsTheGame) {
  vantrel::ScopedRandomSeed seed(8);
  BathApp t;
  t.Start("minigame_bird");
  BirdPlay play(t);
  play.Enter();
  // An aeroplane from above the top edge: the warning comes once it is on screen, once.
  Obstacle& plane = play.Drop(ObstacleController::m_obsTypePlane1, 1200.0f);
  play.FramesWithOnly(&plane, 5);
  EXPECT_FALSE(plane.WarningShowed());
  play.FramesWithOnly(&plane, 100);  // 150 below the top edge
  EXPECT_TRUE(plane.WarningShowed());
  EXPECT_EQ(t.Plays("warning"), 2u);  // the sound twice, 0.1 s apart
  play.FramesWithOnly(&plane, 240);
  EXPECT_EQ(play.Game().Lives(), 2);
  EXPECT_FALSE(play.Heart(2));
  EXPECT_TRUE(play.Heart(1));
  EXPECT_EQ(t.Plays("warning"), 2u);
  for (int hit = 2; hit <= 4; ++hit) {
    SCOPED_TRACE("hit " + std::to_string(hit));
    play.FramesWithOnly(nullptr, 150);  // the blinking is over
    ASSERT_FALSE(play.TheBird().IsBlinking());
    Obstacle& next = play.Drop(ObstacleController::m_obsTypePlane2, 100.0f);
    play.FramesWithOnly(&next, 30);
    EXPECT_EQ(play.Game().Lives(), 3 - hit);
  }
  EXPECT_FALSE(play.Heart(1));
  EXPECT_FALSE(play.Heart(0));
  EXPECT_TRUE(play.Game().IsGameOver());
  EXPECT_TRUE(t.N("Canvas/Main/Objects/Panel")->activeSelf());
  EXPECT_EQ(t.Plays("hit_plane"), 4u);
}

TEST(BirdGame, TwoAeroplanesInOneBlinkCostOneLife) {
  vantrel::ScopedRandomSeed seed(6);
  BathApp t;
  t.Start("minigame_bird");
  BirdPlay play(t);
  play.Enter();
  Obstacle& first = play.Drop(ObstacleController::m_obsTypePlane1, 100.0f);
  play.FramesWithOnly(&first, 30);
  ASSERT_EQ(play.Game().Lives(), 2);
  ASSERT_TRUE(play.TheBird().IsBlinking());
  Obstacle& second = play.Drop(ObstacleController::m_obsTypePlane2, 100.0f);
  play.FramesWithOnly(&second, 30);
  EXPECT_EQ(play.Game().Lives(), 2);
  EXPECT_EQ(t.Plays("hit_plane"), 1u);
}

TEST(BirdGame, WhenTimeRunsOutThePanelShowsTheScoreAndTapsChangeNothing) {
  vantrel::ScopedRandomSeed seed(17);
  BathApp t;
  t.Start("minigame_bird");
  BirdPlay play(t);
  play.Enter();
  Obstacle& coin = play.Drop(ObstacleController::m_obsTypeCoin, 150.0f);
  play.FramesWithOnly(&coin, 60);
  ASSERT_EQ(play.Game().Score(), 10);
  play.FramesWithOnly(nullptr, 44 * 60);
  EXPECT_TRUE(play.Game().IsGameOver());
  EXPECT_EQ(play.Game().TimeLeft(), 0);
  EXPECT_EQ(t.N("Canvas/Main/Objects/Panel/Card/Score")->GetBehaviour<engine::Text>()->text, "10");
  const int lane = play.TheBird().CurrentCol();
  play.TapAt(kLeftHalf);
  t.RunInput(30);
  EXPECT_EQ(play.TheBird().CurrentCol(), lane);
  EXPECT_EQ(play.Game().Score(), 10);
}

}  // namespace
}  // namespace caretest
