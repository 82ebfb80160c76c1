// The bath's hidden surprises, played headless through the real pointer dispatch on the reference
// canvas (640 x 1136, one canvas unit one pixel): a single tap on each makes it move and sound, and
// it comes back to rest without setting anything else off; each sits clear of the other toys and of
// the bottom of the screen, where small hands rest.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/rect_transform.h"
#include "game/care/care_scene_app.h"
#include "pretend/components/particles.h"
#include "pretend/core/ptd_object.h"
#include "support/screen_box.h"

namespace caretest {
namespace {

constexpr const char* kObjects = "Canvas/Main/Objects/";
// Canvas units above the bottom edge kept free of anything a tap sets off by accident.
constexpr float kRestingPalm = 150.0f;

struct Surprise {
  const char* object;
  const char* sound;
  const char* particles;  // a particle object the tap starts, or nullptr
};
constexpr Surprise kSurprises[] = {
    {"Cloud", "rain_patter", "CloudRain"},  {"StarBubble", "star_chime", "StarTwinkles"},
    {"Mouse", "mouse_squeak", nullptr},     {"Fish", "fish_jump", nullptr},
    {"Ladybird", "ladybird_buzz", nullptr},
};

// Where a node is drawn on screen (its rect's world corners), and how: the pose a tween changes.
struct Pose {
  engine::Vec2 pos;
  engine::Vec2 scale;
  float rotation;
};
Pose PoseOf(const engine::Node& n) {
  const engine::RectTransform& r = n.rect();
  return {r.anchoredPosition, {r.localScale.x, r.localScale.y}, r.localEulerAngles.z};
}
float Distance(const Pose& a, const Pose& b) {
  return std::fabs(a.pos.x - b.pos.x) + std::fabs(a.pos.y - b.pos.y) +
         100.0f * std::fabs(a.scale.x - b.scale.x) + 100.0f * std::fabs(a.scale.y - b.scale.y) +
         std::fabs(a.rotation - b.rotation);
}

using testsupport::Box;
using testsupport::BoxOf;

size_t ShownChildren(const engine::Node& n) {
  size_t shown = 0;
  for (const auto& c : n.children()) shown += c->activeSelf();
  return shown;
}

TEST(BathSurprises, EachAnswersASingleTapWithMotionAndSoundAndComesBackToRest) {
  BathApp t;
  t.Start("bath");
  t.Frames(3);
  for (const Surprise& s : kSurprises) {
    SCOPED_TRACE(s.object);
    engine::Node* node = t.N(std::string(kObjects) + s.object);
    ASSERT_NE(node, nullptr);
    const Pose rest = PoseOf(*node);
    const size_t sounds = t.Plays(s.sound);
    t.input().Tap(t.Next(), node->rect().WorldPosition());
    float moved = 0.0f;
    size_t particlesShown = 0;
    engine::Node* particles = s.particles ? t.N(std::string(kObjects) + s.particles) : nullptr;
    if (s.particles) ASSERT_NE(particles, nullptr);
    for (int frame = 0; frame < 30; ++frame) {
      t.Frames(1);
      moved = std::max(moved, Distance(PoseOf(*node), rest));
      if (particles) particlesShown = std::max(particlesShown, ShownChildren(*particles));
    }
    EXPECT_EQ(t.Plays(s.sound), sounds + 1);
    EXPECT_GT(moved, 8.0f) << "no visible motion";
    if (particles) EXPECT_GT(particlesShown, 0u) << "its particles did not start";
    t.Frames(90);
    EXPECT_LT(Distance(PoseOf(*node), rest), 0.5f) << "not back at rest";
    EXPECT_EQ(t.app().scenes().activeScene(), "bath");
  }
  // Only the taps asked for: each sound once, none of the surprises set another off.
  for (const Surprise& s : kSurprises) EXPECT_EQ(t.Plays(s.sound), 1u) << s.sound;
}

TEST(BathSurprises, EachIsATargetOfItsOwnClearOfTheToysAndOfTheRestingPalm) {
  BathApp t;
  t.Start("bath");
  t.Frames(2);
  std::vector<const vantrel::pretend::PtdObject*> others;
  for (const vantrel::pretend::PtdObject* obj : t.Controller()->Objects())
    if (obj->Gestures() && obj->node()->ActiveInHierarchy()) others.push_back(obj);
  for (const Surprise& s : kSurprises) {
    SCOPED_TRACE(s.object);
    const engine::Node* node = t.N(std::string(kObjects) + s.object);
    ASSERT_NE(node, nullptr);
    const Box box = BoxOf(*node);
    // The screen is the canvas here: its bottom edge is y = 0.
    EXPECT_GE(box.minY, kRestingPalm);
    EXPECT_GE(box.minX, 0.0f);
    EXPECT_LE(box.maxX, 640.0f);
    EXPECT_LE(box.maxY, 1136.0f);
    for (const vantrel::pretend::PtdObject* other : others) {
      if (other->node() == node) continue;
      EXPECT_FALSE(box.Overlaps(BoxOf(*other->node()))) << "overlaps " << other->node()->Path();
    }
  }
}

}  // namespace
}  // namespace caretest
