// Pooling, destroying and respawning in small pretend-play scenes, played with scripted fingers
// through the engine's pointer dispatch: a cookie jar hands out its cookies in order when a button is
// tapped, takes back a cookie that was dragged into a bin and swallowed, and shows the handed-out
// cookies again after a revisit without sending their events; a ball dragged into a mouth is
// swallowed and pops back home after its respawn time.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/node.h"
#include "placement_test_support.h"
#include "pretend/components/destroy.h"
#include "pretend/components/pool.h"
#include "pretend/components/respawn.h"
#include "tween/tween_chainer.h"

namespace ptdtest {
namespace {

using vantrel::pretend::PtdPoolable;
using vantrel::pretend::PtdRespawnable;

constexpr engine::Vec2 kGive{200, -420};

std::string Cookie(const std::string& name, engine::Vec2 pos) {
  return NodeJson(
      name, pos, {60, 60},
      R"({ "type": "Image" }, { "type": "PtdObject", "m_isSaveable": true }, { "type": "PtdDraggable" }, )" +
          Collider({{"cookie", name}}, Trigger("cookie", "bin", "cookie", "ev_in_bin")));
}

std::string Bin() {
  return NodeJson(
      "Bin", {0, 250}, {200, 200},
      R"({ "type": "Image" }, { "type": "PtdObject" }, )" + Collider({{"bin", "Bin"}}) +
          R"(, { "type": "PtdDestroyer", "m_destroyEvs": [ { "m_type": "Internal", "m_eventId": "ev_in_bin",
                           "m_onDestroyedEv": )" +
          Ev("bin", "ev_gulp") + " } ] }");
}

std::string Jar(const std::string& items) {
  return NodeJson("Jar", {-220, 420}, {120, 120},
                  R"({ "type": "Image" }, { "type": "PtdObject", "m_isSaveable": true },
                     { "type": "PtdPoolable", "m_poolEvs": [ )" +
                      GlobalFilter("btn", "ev_give") + R"( ], "m_items": [ )" + items + R"( ],
                       "m_hasRetainEv": true, "m_retainEv": )" +
                      Ev("jar", "ev_back") + R"(, "m_hasRunOutEv": true, "m_runOutEv": )" +
                      Ev("jar", "ev_empty") + " }");
}

std::string Item(const std::string& name, const std::string& releaseId) {
  return R"({ "m_item": )" + At(name + ":PtdObject") + R"(, "m_onReleaseEv": )" + Ev("jar", releaseId) + " }";
}

std::string CookieScene() {
  return Jar(Item("Cookie1", "ev_cookie1") + ", " + Item("Cookie2", "ev_cookie2")) + ", " + Bin() + ", " +
         Cookie("Cookie1", {-100, -100}) + ", " + Cookie("Cookie2", {100, -100}) + ", " +
         Button("Give", kGive, "btn", "ev_give");
}

std::vector<std::string> Released(PtdSceneApp& t) {
  return t.Ptd(t.Obj("Jar"))->ObjectData().GetStrings("pool_release0");
}

TEST(PtdPoolableScene, HandsOutInOrderTakesADestroyedItemBackAndRestoresOnReload) {
  PlacementApp t;
  t.PlayScene(CookieScene());
  t.Start();
  engine::Node* cookie1 = t.Obj("Cookie1");
  engine::Node* cookie2 = t.Obj("Cookie2");
  EXPECT_FALSE(cookie1->activeSelf());
  EXPECT_FALSE(cookie2->activeSelf());

  // Two hand-outs in array order; the second empties the pool, which says so.
  TapCanvas(t, kGive);
  EXPECT_TRUE(cookie1->activeSelf());
  EXPECT_FALSE(cookie2->activeSelf());
  TapCanvas(t, kGive);
  EXPECT_TRUE(cookie2->activeSelf());
  EXPECT_EQ(t.Ids(),
            (std::vector<std::string>{"ev_give", "ev_cookie1", "ev_give", "ev_cookie2", "ev_empty"}));
  EXPECT_EQ(Released(t), (std::vector<std::string>{"Cookie1", "Cookie2"}));
  // Every item is out: a further request changes nothing and says nothing.
  TapCanvas(t, kGive);
  EXPECT_EQ(t.Count("ev_empty"), 1u);
  EXPECT_EQ(t.Count("ev_cookie1") + t.Count("ev_cookie2"), 2u);

  // Cookie 1 goes into the bin and is swallowed; the pool's next update puts it back home, hidden.
  DragNodeTo(t, cookie1, {0, 250}, 30, 0);
  ASSERT_TRUE(RunUntilSeen(t, "ev_gulp", 100));
  EXPECT_EQ(t.Count("ev_back"), 0u);
  t.Frames(1);
  EXPECT_EQ(t.Count("ev_back"), 1u);
  EXPECT_FALSE(cookie1->activeSelf());
  EXPECT_FALSE(t.Ptd(cookie1)->IsDestroyed());
  EXPECT_FALSE(t.Ptd(cookie1)->IsInAction());
  EXPECT_EQ(cookie1->parent(), t.N("Canvas/Main/Objects"));
  EXPECT_EQ(PtdSceneApp::Pos(cookie1), (engine::Vec2{-100, -100}));
  EXPECT_EQ(cookie1->rect().localScale.x, 1.0f);
  EXPECT_EQ(cookie1->rect().localScale.y, 1.0f);
  EXPECT_EQ(Released(t), (std::vector<std::string>{"Cookie2"}));

  // It is the one handed out next.
  TapCanvas(t, kGive);
  EXPECT_TRUE(cookie1->activeSelf());
  EXPECT_EQ(t.Count("ev_cookie1"), 2u);
  EXPECT_EQ(t.Count("ev_empty"), 2u);
  EXPECT_EQ(Released(t), (std::vector<std::string>{"Cookie2", "Cookie1"}));

  // A revisit shows both again, without their release events.
  t.Controller()->ToScene("other");
  t.Frames(2);
  t.Controller()->ToScene("play");
  t.Frames(2);
  EXPECT_TRUE(t.Obj("Cookie1")->activeSelf());
  EXPECT_TRUE(t.Obj("Cookie2")->activeSelf());
  EXPECT_TRUE(t.Spy()->seen.empty());
  EXPECT_EQ(t.Obj("Jar")->GetBehaviour<PtdPoolable>()->FreeCount(), 0u);
  t.Controller()->ToScene("other");
  t.Frames(2);
  t.Stop();

  // From the file: the jar's record holds one "pool_release" value per cookie out, and nothing it
  // was not given.
  t.Start();
  EXPECT_TRUE(t.Obj("Cookie1")->activeSelf());
  EXPECT_TRUE(t.Obj("Cookie2")->activeSelf());
  std::vector<std::string> keys = t.SavedKeys("Jar");
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, (std::vector<std::string>{"in_root", "parent", "pool_release0", "pool_release0", "sibling",
                                            "x", "y"}));
  keys = t.SavedKeys("Cookie1");
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, (std::vector<std::string>{"in_root", "parent", "sibling", "x", "y"}));
  // Nothing is free: the next request is silent.
  TapCanvas(t, kGive);
  EXPECT_EQ(t.Ids(), (std::vector<std::string>{"ev_give"}));
}

TEST(PtdPoolableScene, AnEmptyPoolReportsEveryRequestAndUnknownSavedIdsAreSkipped) {
  PlacementApp t;
  t.PlayScene(Jar("") + ", " + Button("Give", kGive, "btn", "ev_give"));
  t.Start();
  TapCanvas(t, kGive);
  TapCanvas(t, kGive);
  EXPECT_EQ(t.Count("ev_empty"), 2u);

  // A saved id that names no item of the pool is left alone.
  t.Ptd(t.Obj("Jar"))->ObjectData().AddPairWithValue("pool_release0", "Ghost");
  t.Controller()->ToScene("other");
  t.Frames(2);
  t.Controller()->ToScene("play");
  t.Frames(2);
  EXPECT_EQ(t.Obj("Jar")->GetBehaviour<PtdPoolable>()->FreeCount(), 0u);
  EXPECT_TRUE(t.Spy()->seen.empty());
}

TEST(PtdPoolableScene, ItemsShownOnStartStayVisibleInThePool) {
  PlacementApp t;
  std::string scene = CookieScene();
  scene.replace(scene.find("\"m_hasRetainEv\""), 0, R"("m_showOnStart": true, )");
  t.PlayScene(scene);
  t.Start();
  EXPECT_TRUE(t.Obj("Cookie1")->activeSelf());
  TapCanvas(t, kGive);
  DragNodeTo(t, t.Obj("Cookie1"), {0, 250}, 30, 0);
  ASSERT_TRUE(RunUntilSeen(t, "ev_gulp", 100));
  t.Frames(1);
  EXPECT_TRUE(t.Obj("Cookie1")->activeSelf()) << "back in the pool, and shown";
  EXPECT_EQ(PtdSceneApp::Pos(t.Obj("Cookie1")), (engine::Vec2{-100, -100}));
}

// --- the swallow and the respawn --------------------------------------------------------------------

struct SwallowCase {
  const char* name;
  const char* tweenId;  // the ball's own tween played instead of the built-in swallow ("" for none)
  float swallow;        // seconds from the collision to the destroyed event
  bool shrinks;
  const char* respawnFields;
  engine::Vec2 respawnAt;
};

void PrintTo(const SwallowCase& c, std::ostream* os) {
  *os << c.name;
}

std::string MouthAndBall(const SwallowCase& c) {
  const std::string mouth = NodeJson(
      "Mouth", {0, 250}, {200, 160},
      R"({ "type": "Image" }, { "type": "PtdObject" }, )" + Collider({{"mouth", "Mouth"}}) +
          R"(, { "type": "PtdDestroyer", "m_destroyEvs": [ { "m_type": "Internal", "m_eventId": "ev_in_mouth",
               "m_anchorFromCenter": [0, 0.25], "m_destroyTweenId": ")" +
          c.tweenId + R"(", "m_onDestroyedEv": )" + Ev("mouth", "ev_eaten") + " } ] }");
  const std::string ball =
      NodeJson("Ball", {-150, -250}, {80, 80},
               R"({ "type": "Image" }, { "type": "PtdObject" }, { "type": "PtdDraggable" }, )" +
                   Collider({{"ball", "Ball"}}, Trigger("ball", "mouth", "ball", "ev_in_mouth")) +
                   R"(, { "type": "PtdRespawnable", "m_respawnTime": 1.5, )" + c.respawnFields + " }, " +
                   WaitTween("tw_gulp", 0.5f) + ", " +
                   R"({ "type": "TweenRotation", "m_tweenData": { "m_id": "tw_pop" }, "m_type": "UiRect",
             "m_rotationData": [ { "m_rotation": 0, "m_tween": { "m_timeData": { "m_duration": { "m_min": 0.3, "m_max": 0.3 } } } } ] })");
  // Something drawn before the ball, so that going first among the siblings means something.
  return NodeJson("Back", {300, 500}, {20, 20}, R"({ "type": "Image", "catchesTouches": false })") + ", " +
         mouth + ", " + ball;
}

class SwallowAndRespawn : public ::testing::TestWithParam<SwallowCase> {};

TEST_P(SwallowAndRespawn, TheBallIsSwallowedThenKeptInvisibleForItsTimeAndBouncesBack) {
  const SwallowCase& c = GetParam();
  PlacementApp t;
  t.PlayScene(MouthAndBall(c));
  t.Start();
  engine::Node* ball = t.Obj("Ball");
  auto* obj = t.Ptd(ball);
  engine::Node* mouth = t.Obj("Mouth");

  DragNodeTo(t, ball, {0, 250}, 30, 0);
  ASSERT_TRUE(RunUntilSeen(t, "ev_in_mouth", 3));
  const long hit = t.FramesOf("ev_in_mouth").front();
  // Swallowed: under the mouth, busy, so a finger cannot take it away.
  EXPECT_EQ(ball->parent(), mouth);
  EXPECT_TRUE(obj->IsInAction());
  t.Frames(5);
  if (c.shrinks) {
    EXPECT_LT(ball->rect().localScale.x, 1.0f);
    EXPECT_GT(ball->rect().localScale.x, 0.0f);
  } else {
    EXPECT_EQ(ball->rect().localScale.x, 1.0f);
  }
  ASSERT_TRUE(RunUntilSeen(t, "ev_eaten", 100));
  const long eaten = t.FramesOf("ev_eaten").front();
  EXPECT_NEAR(static_cast<float>(eaten - hit) * kDt, c.swallow, kDt);
  EXPECT_TRUE(obj->IsDestroyed());
  EXPECT_FALSE(obj->IsInAction());
  if (c.shrinks) {
    EXPECT_EQ(ball->rect().localScale.x, 0.0f);
    EXPECT_EQ(ball->rect().localScale.y, 0.0f);
    EXPECT_EQ(PtdSceneApp::Pos(ball), (engine::Vec2{0, 40}))
        << "a quarter of the mouth's height above its centre";
  }

  // Next frame it is back home at scale 0, behind its siblings; it stays invisible for 1.5 s and then
  // bounces to full size in 0.5 s.
  t.Frames(1);
  EXPECT_EQ(ball->parent(), t.N("Canvas/Main/Objects"));
  EXPECT_EQ(ball->SiblingIndex(), 0u);
  EXPECT_EQ(PtdSceneApp::Pos(ball), c.respawnAt);
  EXPECT_EQ(ball->rect().localScale.x, 0.0f);
  EXPECT_TRUE(ball->GetBehaviour<PtdRespawnable>()->IsBouncing());
  const bool popTween = std::string(c.respawnFields).find("tw_pop") != std::string::npos;
  EXPECT_EQ(obj->Tweener()->IsTweenPlaying("tw_pop"), popTween);

  const long reinit = t.Frame();
  long firstVisible = -1;
  long fullSize = -1;
  long alive = -1;
  for (int i = 0; i < 200 && alive < 0; ++i) {
    t.Frames(1);
    const float s = ball->rect().localScale.x;
    if (firstVisible < 0 && s > 0.0f) firstVisible = t.Frame();
    if (fullSize < 0 && s == 1.0f) fullSize = t.Frame();
    if (!obj->IsDestroyed()) alive = t.Frame();
  }
  ASSERT_GT(firstVisible, 0);
  ASSERT_GT(fullSize, 0);
  ASSERT_GT(alive, 0);
  // Invisible for the whole respawn time, then visible within a few frames; full size a third of
  // the respawn time later.
  const float hidden = static_cast<float>(firstVisible - reinit) * kDt;
  EXPECT_GT(hidden, 1.5f);
  EXPECT_LE(hidden, 1.5f + 3 * kDt);
  const float grown = static_cast<float>(fullSize - reinit) * kDt;
  EXPECT_GE(grown, 2.0f);
  EXPECT_LE(grown, 2.0f + 3 * kDt);
  // Alive again as soon as the bounce is over.
  EXPECT_LE(alive - fullSize, 1);
  EXPECT_EQ(PtdSceneApp::Pos(ball), c.respawnAt);
  EXPECT_EQ(ball->rect().localScale.y, 1.0f);
  EXPECT_FALSE(obj->IsInAction());

  // It can be dragged and swallowed once more.
  DragNodeTo(t, ball, {0, 250}, 30, 0);
  ASSERT_TRUE(RunUntilSeen(t, "ev_eaten", 100, 2));
  EXPECT_TRUE(obj->IsDestroyed());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SwallowAndRespawn,
    ::testing::Values(
        SwallowCase{"BuiltInSwallow", "", 0.3f, true, R"("m_hasRespawnPos": false)", {-150, -250}},
        SwallowCase{"OwnTweenAndRespawnPlace",
                    "tw_gulp",
                    0.5f,
                    false,
                    R"("m_hasRespawnPos": true, "m_respawnPos": [60, -300])",
                    {60, -300}},
        SwallowCase{"RespawnTween",
                    "",
                    0.3f,
                    true,
                    R"("m_hasRespawnTween": true, "m_respawnTweenId": "tw_pop")",
                    {-150, -250}}),
    [](const ::testing::TestParamInfo<SwallowCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ptdtest
