// The bath's soap bubbles in a small scene: a "Tub" object whose "Bubbles" node holds the controller
// and the bubble template, with a 200-unit-wide start area; the bottle's squeezes are events routed
// from another object.

#include "game/care/bath_bubble.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/node.h"
#include "foundation/random_seed_scope.h"
#include "game/care/bath_bubble_controller.h"
#include "game/care/care_scene_app.h"
#include "pretend/core/event_records.h"

namespace caretest {
namespace {

using quenfold::BathBubble;
using quenfold::BathBubbleController;

std::string BubbleScene(int total, const std::string& extraFields = "") {
  const std::string controller =
      R"({ "type": "BathBubbleController", "m_template": "@Canvas/Main/Objects/Tub/Bubbles/Bubble",
      "m_area": "@Canvas/Main/Objects/Tub/Area", "m_total": )" +
      std::to_string(total) + R"(, "m_onShowBubble": )" + GlobalFilter("bottle", "ev_bubble") + extraFields +
      " }";
  const std::string bubble =
      NodeJson("Bubble", {0, 0}, {60, 60}, R"({ "type": "Image", "catchesTouches": false })");
  const std::string bubbles =
      NodeJson("Bubbles", {0, -100}, {200, 40}, controller, R"("children": [ )" + bubble + " ]");
  const std::string area = NodeJson("Area", {0, -100}, {200, 40}, "");
  return NodeJson("Tub", {0, -200}, {500, 300}, R"({ "type": "PtdObject" })",
                  R"("children": [ )" + area + ", " + bubbles + " ]");
}

BathBubbleController* BubblesOf(CareSceneApp& t) {
  return t.Get<BathBubbleController>("Canvas/Main/Objects/Tub/Bubbles");
}

size_t ShownCount(const BathBubbleController& c) {
  size_t n = 0;
  for (const BathBubble* b : c.Bubbles()) n += b->IsActive();
  return n;
}

bool Whole(float v) {
  return v == std::floor(v);
}

// The state Reset leaves a bubble in.
void ExpectFreshBubble(const BathBubble& b) {
  const engine::Vec2 p = b.node()->rect().anchoredPosition;
  EXPECT_FALSE(b.IsActive());
  EXPECT_TRUE(Whole(p.x));
  EXPECT_LT(std::fabs(p.x), 100.0f);  // d in [0, round(200 / 2))
  EXPECT_EQ(p.y, 0.0f);
  EXPECT_TRUE(Whole(b.Speed()));
  EXPECT_GE(b.Speed(), 30.0f);
  EXPECT_LT(b.Speed(), 70.0f);
  EXPECT_TRUE(Whole(b.TargetY()));
  EXPECT_GE(b.TargetY(), 500.0f);
  EXPECT_LT(b.TargetY(), 900.0f);
  const float distance = b.TargetX() - p.x;
  EXPECT_TRUE(Whole(distance));
  EXPECT_GE(std::fabs(distance), 300.0f);
  EXPECT_LT(std::fabs(distance), 600.0f);
  EXPECT_TRUE(Whole(b.SpeedX()));
  EXPECT_GE(std::fabs(b.SpeedX()), 20.0f);
  EXPECT_LT(std::fabs(b.SpeedX()), 50.0f);
  // The bubble drifts towards its target.
  EXPECT_EQ(distance > 0, b.SpeedX() > 0);
}

TEST(BathBubble, BubblesStartHiddenAtTheBottomOfTheAreaWithWholeNumberDraws) {
  vantrel::ScopedRandomSeed seed(77);
  CareSceneApp t;
  t.PlayScene(BubbleScene(40));
  t.Start();
  BathBubbleController* c = BubblesOf(t);
  ASSERT_EQ(c->Bubbles().size(), 40u);
  int left = 0;
  for (size_t i = 0; i < c->Bubbles().size(); ++i) {
    SCOPED_TRACE(i);
    const BathBubble& b = *c->Bubbles()[i];
    EXPECT_EQ(b.node()->name(), "bubble" + std::to_string(i));
    EXPECT_EQ(b.node()->parent(), t.Obj("Tub/Bubbles"));
    ExpectFreshBubble(b);
    left += b.SpeedX() < 0;
  }
  // Both directions are drawn.
  EXPECT_GT(left, 0);
  EXPECT_LT(left, 40);
}

TEST(BathBubble, EachSqueezeSendsUpTheFirstHiddenBubbleAndExtraSqueezesDoNothing) {
  CareSceneApp t;
  t.PlayScene(BubbleScene(3));
  t.Start();
  BathBubbleController* c = BubblesOf(t);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(c->GetBubbleIndex(), i);
    t.Send("bottle", "ev_bubble");
    EXPECT_TRUE(c->Bubbles()[static_cast<size_t>(i)]->IsActive());
    EXPECT_EQ(ShownCount(*c), static_cast<size_t>(i + 1));
  }
  EXPECT_EQ(c->GetBubbleIndex(), -1);
  t.Frames(10);
  std::vector<engine::Vec2> before;
  for (const BathBubble* b : c->Bubbles()) before.push_back(b->node()->rect().anchoredPosition);
  // Every bubble is up: the request is not taken and changes nothing.
  const vantrel::pretend::BaseSenderEv squeeze("bottle", "ev_bubble");
  EXPECT_FALSE(c->OnReceiveEvent(squeeze, vantrel::pretend::EventScope::Global));
  t.Send("bottle", "ev_bubble");
  EXPECT_EQ(ShownCount(*c), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(c->Bubbles()[i]->node()->rect().anchoredPosition.x, before[i].x);
    EXPECT_EQ(c->Bubbles()[i]->node()->rect().anchoredPosition.y, before[i].y);
  }
}

TEST(BathBubble, AShownBubbleRisesAtItsSpeedAndStopsOnEachSidewaysTargetBeforeTurning) {
  vantrel::ScopedRandomSeed seed(5);
  CareSceneApp t;
  t.PlayScene(BubbleScene(30));
  t.Start();
  BathBubbleController* c = BubblesOf(t);
  for (int i = 0; i < 30; ++i) t.Send("bottle", "ev_bubble");
  struct Track {
    float speed, speedX, targetX, x, y;
    int frames = 0;
  };
  std::vector<Track> tracks;
  for (const BathBubble* b : c->Bubbles())
    tracks.push_back({b->Speed(), b->SpeedX(), b->TargetX(), b->node()->rect().anchoredPosition.x, 0.0f});
  int turns = 0;
  // 8 s: every bubble rises for at least 7 s (500 units at under 70 a second).
  for (int frame = 0; frame < 8 * 64; ++frame) {
    t.Frames(1);
    for (size_t i = 0; i < tracks.size(); ++i) {
      const BathBubble& b = *c->Bubbles()[i];
      Track& k = tracks[i];
      if (!b.IsActive()) continue;  // vanished: checked by the next test
      ++k.frames;
      const engine::Vec2 p = b.node()->rect().anchoredPosition;
      ASSERT_NEAR(p.y, k.speed * kDt * static_cast<float>(k.frames), 1e-2);
      if (b.TargetX() != k.targetX) {
        // It reached its target in this frame: it stands on it, with a fresh target and speed.
        ++turns;
        ASSERT_EQ(p.x, k.targetX);
        ASSERT_GE(std::fabs(b.TargetX() - p.x), 300.0f);
        k.speedX = b.SpeedX();
        k.targetX = b.TargetX();
      } else {
        ASSERT_NEAR(p.x, k.x + k.speedX * kDt, 1e-3);
        ASSERT_EQ(b.SpeedX(), k.speedX);
      }
      k.x = p.x;
    }
  }
  EXPECT_GT(turns, 0);
}

TEST(BathBubble, AtItsHeightABubbleVanishesAndIsReadyForTheNextSqueeze) {
  CareSceneApp t;
  t.PlayScene(BubbleScene(1));
  t.Start();
  BathBubbleController* c = BubblesOf(t);
  BathBubble* b = c->Bubbles()[0];
  t.Send("bottle", "ev_bubble");
  const float height = b->TargetY();
  const float speed = b->Speed();
  int frames = 0;
  while (b->IsActive() && frames < 64 * 40) {
    t.Frames(1);
    ++frames;
  }
  ASSERT_FALSE(b->IsActive());
  // The first frame at or above its height, y rising by speed * dt per frame.
  EXPECT_EQ(frames, static_cast<int>(std::ceil(height / (speed * kDt) - 1e-4)));
  ExpectFreshBubble(*b);
  // Hidden bubbles stay where they are; the next squeeze sends this one up again.
  t.Frames(10);
  EXPECT_EQ(b->node()->rect().anchoredPosition.y, 0.0f);
  t.Send("bottle", "ev_bubble");
  EXPECT_TRUE(b->IsActive());
  t.Frames(1);
  EXPECT_GT(b->node()->rect().anchoredPosition.y, 0.0f);
}

// With m_reuseOldest a squeeze while every bubble is up sends the one that went up first up again
// (from the bottom of the area); the others carry on.
TEST(BathBubble, ReusingTheOldestSendsTheFirstSentBubbleUpAgain) {
  // Seeded: the first bubble must rise faster than the second for the heights to tell them apart.
  vantrel::ScopedRandomSeed seed(11);
  CareSceneApp t;
  t.PlayScene(BubbleScene(3, R"(, "m_reuseOldest": true)"));
  t.Start();
  BathBubbleController* c = BubblesOf(t);
  for (int i = 0; i < 3; ++i) {
    t.Send("bottle", "ev_bubble");
    t.Frames(8);
  }
  std::vector<float> heights;
  for (const BathBubble* b : c->Bubbles()) heights.push_back(b->node()->rect().anchoredPosition.y);
  ASSERT_GT(heights[0], heights[1]);
  t.Send("bottle", "ev_bubble");
  EXPECT_EQ(ShownCount(*c), 3u);
  EXPECT_EQ(c->Bubbles()[0]->node()->rect().anchoredPosition.y, 0.0f);
  EXPECT_EQ(c->Bubbles()[1]->node()->rect().anchoredPosition.y, heights[1]);
  // The next one is the second sent, then the third, then the first again.
  t.Send("bottle", "ev_bubble");
  EXPECT_EQ(c->Bubbles()[1]->node()->rect().anchoredPosition.y, 0.0f);
  EXPECT_EQ(c->Bubbles()[2]->node()->rect().anchoredPosition.y, heights[2]);
}

// With m_bounds a bubble keeps inside the bounds' width and vanishes before it rises past their top,
// however far its drift would take it.
TEST(BathBubble, WithBoundsBubblesStayInsideAndVanishBelowTheTop) {
  vantrel::ScopedRandomSeed seed(11);
  CareSceneApp t;
  // Bounds 300 wide and reaching 150 above the bubbles' start line (the tub is at y -200, the
  // bubbles 100 below its centre: the start line is at y -300 on the canvas).
  t.PlayScene(BubbleScene(8, R"(, "m_bounds": "@Canvas/Main/Objects/Box")") + ", " +
              NodeJson("Box", {0, -225}, {300, 150}, ""));
  t.Start();
  BathBubbleController* c = BubblesOf(t);
  for (int i = 0; i < 8; ++i) t.Send("bottle", "ev_bubble");
  int vanished = 0;
  for (int frame = 0; frame < 64 * 10; ++frame) {
    t.Frames(1);
    for (const BathBubble* b : c->Bubbles()) {
      if (!b->IsActive()) continue;
      const engine::Vec2 p = b->node()->rect().anchoredPosition;
      ASSERT_GE(p.x, -150.0f + 30.0f) << "frame " << frame;
      ASSERT_LE(p.x, 150.0f - 30.0f) << "frame " << frame;
      ASSERT_LE(p.y, 150.0f - 30.0f + 1.5f) << "frame " << frame;
    }
    vanished = static_cast<int>(8 - ShownCount(*c));
  }
  EXPECT_EQ(vanished, 8) << "every bubble vanished at the top, long before its own height of 500 or more";
}

TEST(BathBubble, AnInactiveControllerSendsNothingUpAndHoldsItsBubbles) {
  CareSceneApp t;
  t.PlayScene(
      BubbleScene(2, R"(, "m_activateEvs": [ { "m_type": "Global", "m_senderId": "tap", "m_eventId": "ev_off",
      "m_flag": false } ])"));
  t.Start();
  BathBubbleController* c = BubblesOf(t);
  t.Send("bottle", "ev_bubble");
  t.Frames(5);
  const float y = c->Bubbles()[0]->node()->rect().anchoredPosition.y;
  EXPECT_GT(y, 0.0f);
  t.Send("tap", "ev_off");
  t.Frames(5);
  EXPECT_EQ(c->Bubbles()[0]->node()->rect().anchoredPosition.y, y);
  t.Send("bottle", "ev_bubble");
  EXPECT_EQ(ShownCount(*c), 1u);
}

}  // namespace
}  // namespace caretest
