#pragma once
// The small hidden surprises of the house scenes, checked as a child finds them: one tap on each (at
// the middle of what is drawn) starts a motion and a sound within a few frames, and once it is over
// everything is back at rest, so a surprise never changes the scene a child plays in. Each surprise
// is also a target a small finger can hit, and sits above the band at the bottom of the screen where
// a resting palm touches.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/rect_transform.h"
#include "game/care/care_scene_app.h"

namespace caretest {

struct HouseSurprise {
  const char* tapped;  // the object tapped, under the scene's objects
  const char* moving;  // the node that moves, under the scene's objects
  const char* sound;   // the clip it plays
};

// Smallest side of a touch target and height of the palm band, in canvas units.
constexpr float kSmallestTarget = 60.0f;
constexpr float kPalmBand = 150.0f;

struct RestingPose {
  engine::Vec2 pos;
  engine::Vec3 scale;
  float turn;

  static RestingPose Of(const engine::RectTransform& r) {
    return {r.anchoredPosition, r.localScale, r.localEulerAngles.z};
  }
  float DistanceTo(const RestingPose& o) const {
    return std::fabs(pos.x - o.pos.x) + std::fabs(pos.y - o.pos.y) + std::fabs(scale.x - o.scale.x) +
           std::fabs(scale.y - o.scale.y) + std::fabs(turn - o.turn);
  }
};

inline void ExpectSurprisesAnswerATap(BathApp& t, const std::string& objects,
                                      const std::vector<HouseSurprise>& surprises) {
  for (const HouseSurprise& s : surprises) {
    SCOPED_TRACE(s.tapped);
    engine::Node* tapped = t.N(objects + s.tapped);
    engine::Node* moving = t.N(objects + s.moving);
    ASSERT_NE(tapped, nullptr);
    ASSERT_NE(moving, nullptr);

    const std::array<engine::Vec2, 4> corners = tapped->rect().WorldCorners();
    engine::Vec2 lo = corners[0], hi = corners[0];
    for (const engine::Vec2& c : corners) {
      lo = {std::fmin(lo.x, c.x), std::fmin(lo.y, c.y)};
      hi = {std::fmax(hi.x, c.x), std::fmax(hi.y, c.y)};
    }
    EXPECT_GE(hi.x - lo.x, kSmallestTarget);
    EXPECT_GE(hi.y - lo.y, kSmallestTarget);
    EXPECT_GE(lo.y, kPalmBand) << "out of the resting palm's reach";

    const RestingPose rest = RestingPose::Of(moving->rect());
    const size_t playsBefore = t.Plays(s.sound);
    t.input().Tap(t.Next(), {(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f});
    t.RunInput(4);
    EXPECT_EQ(t.Plays(s.sound), playsBefore + 1);
    EXPECT_GT(RestingPose::Of(moving->rect()).DistanceTo(rest), 0.02f) << "something moves at once";
    t.Frames(150);
    EXPECT_LT(RestingPose::Of(moving->rect()).DistanceTo(rest), 0.02f) << "and is back at rest afterwards";
  }
}

}  // namespace caretest
