// Falling, landing, layering and path movement in small pretend-play scenes, driven through the
// engine's pointer dispatch: a toy let go in mid-air falls (a little faster each frame), lands on the
// nearest surface below it, bounces when it came down fast, is nudged back when it ended partly off
// screen; free objects are drawn in front of each other by their foot lines; a movable walks its
// children along its path.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/node.h"
#include "pretend/components/gravity.h"
#include "pretend/components/movable.h"
#include "pretend/components/placement_test_support.h"
#include "pretend/components/ptd_scene_app.h"

namespace ptdtest {
namespace {

using vantrel::pretend::PtdGravityable;

// A surface whose area is its own node.
std::string Surface(const std::string& name, engine::Vec2 pos, engine::Vec2 size) {
  return NodeJson(
      name, pos, size,
      R"({ "type": "PtdObject" }, { "type": "PtdGroundable", "m_groundArea": )" + At(name) + " }");
}

// A 60 x 60 toy that can be dragged and falls when let go; `gravity` adds fields to its gravityable.
std::string Toy(const std::string& name, engine::Vec2 pos, const std::string& gravity = "",
                const std::string& extraBehaviours = "", const std::string& children = "") {
  return NodeJson(name, pos, {60, 60},
                  R"({ "type": "Image" }, { "type": "PtdObject" }, { "type": "PtdDraggable" },
                     { "type": "PtdGravityable")" +
                      (gravity.empty() ? "" : ", " + gravity) + " }" +
                      (extraBehaviours.empty() ? "" : ", " + extraBehaviours),
                  children.empty() ? "" : R"("children": [ )" + children + " ]");
}

struct Track {
  std::vector<float> y;      // the toy's anchored y after each frame
  std::vector<float> speed;  // its speed after each frame
  long touch = -1;           // the first frame after which it had begun landing
  long rest = -1;            // the first frame after which it no longer falls
};

// Lets the toy go at canvas position `at` (dragged there from where it stands), then follows it
// frame by frame until it rests (at most `limit` frames).
Track DropAndFollow(PtdSceneApp& t, const std::string& toy, engine::Vec2 at, int limit = 300) {
  engine::Node* node = t.Obj(toy);
  auto* g = node->GetBehaviour<PtdGravityable>();
  t.input().Drag(t.Next(), {PtdSceneApp::ScreenOf(node), kCentre + at}, 10);
  // Up to the frame before the finger lifts: the toy is still held.
  while (t.Next() < t.input().LastScheduledFrame()) t.Frames(1);
  Track track;
  for (long i = 0; i < limit; ++i) {
    t.Frames(1);
    track.y.push_back(node->rect().anchoredPosition.y);
    track.speed.push_back(g->Speed());
    if (track.touch < 0 && g->BeganLanded()) track.touch = i;
    if (i > 0 && !g->ShouldFall()) {
      track.rest = i;
      break;
    }
  }
  return track;
}

TEST(PtdGravityScene, ASlowLandingRestsWhereItTouchedAndAFastOneBouncesBackToThatHeight) {
  struct Row {
    const char* name;
    float gap;  // from the toy's lower edge to the table top when let go
    bool bounces;
  };
  // Frames of 1/64 s: after n frames of falling the speed is 120 + 60 n and the drop
  // (120 n + 30 n (n + 1)) / 64. A gap of 50 is crossed in the 9th frame (660 < 900), one of 200 in
  // the 19th (1260 >= 900).
  for (const Row& row : {Row{"slow", 50, false}, Row{"fast", 200, true}}) {
    SCOPED_TRACE(row.name);
    PtdSceneApp t;
    t.PlayScene(Toy("Toy", {-200, 400}) + ", " + Surface("Table", {0, -230}, {400, 60}));
    t.Start();
    const Track track = DropAndFollow(t, "Toy", {0, -200 + 30 + row.gap});
    ASSERT_GE(track.touch, 0);
    ASSERT_GE(track.rest, 0) << "never came to rest";
    const int frames = row.bounces ? 19 : 9;
    EXPECT_EQ(track.touch, frames - 1);
    const float dropped = (120.0f * frames + 30.0f * frames * (frames + 1)) / 64.0f;
    const float touchY = track.y[static_cast<size_t>(track.touch)];
    EXPECT_NEAR(touchY, -200 + 30 + row.gap - dropped, 1e-3f);
    const float touchSpeed = 120.0f + 60.0f * frames;
    float highest = touchY;
    for (size_t i = static_cast<size_t>(track.touch); i < track.y.size(); ++i)
      highest = std::max(highest, track.y[i]);
    if (row.bounces) {
      // Up at a third of the landing speed, then back down to where it touched.
      EXPECT_FLOAT_EQ(track.speed[static_cast<size_t>(track.touch)], touchSpeed / -3.0f);
      EXPECT_GT(highest, touchY + 10.0f);
    } else {
      EXPECT_FLOAT_EQ(track.speed[static_cast<size_t>(track.touch)], touchSpeed);
      EXPECT_FLOAT_EQ(highest, touchY);
    }
    EXPECT_FLOAT_EQ(track.y.back(), touchY);
    EXPECT_FALSE(t.Ptd(t.Obj("Toy"))->IsInAction());
    // At rest it stays put.
    t.Frames(20);
    EXPECT_FLOAT_EQ(t.Obj("Toy")->rect().anchoredPosition.y, touchY);
  }
}

TEST(PtdGravityScene, ItLandsOnTheNearestSurfaceBelowIt) {
  struct Row {
    const char* name;
    float x;
    float top;  // the top of the surface it should rest on
  };
  // A shelf on the left above a floor that spans the screen; its feet (the lowest tenth of it) must
  // touch: a toy over the shelf rests there, one beside it falls past to the floor.
  for (const Row& row : {Row{"over the shelf", -150, 100}, Row{"beside the shelf", 150, -400}}) {
    SCOPED_TRACE(row.name);
    PtdSceneApp t;
    const std::string feet = R"("m_useOtherArea": true, "m_otherArea": { "m_reference": )" + At("Toy") +
                             R"(, "m_parent": )" + At("Toy") +
                             R"(, "m_id": "Feet", "m_sizeMultiplier": [1, 0.1], "m_anchor": "Bottom" })";
    t.PlayScene(Toy("Toy", {0, 450}, feet) + ", " + Surface("Shelf", {-150, 80}, {200, 40}) + ", " +
                Surface("Floor", {0, -484}, {640, 168}));
    t.Start();
    const Track track = DropAndFollow(t, "Toy", {row.x, 300});
    ASSERT_GE(track.rest, 0);
    const float bottom = track.y.back() - 30.0f;
    // The feet reach into the surface by less than one frame's fall.
    EXPECT_LE(bottom, row.top);
    EXPECT_GT(bottom, row.top - 30.0f);
    EXPECT_FLOAT_EQ(t.Obj("Toy")->rect().anchoredPosition.x, row.x);
  }
}

TEST(PtdGravityScene, ItIsNudgedBackInsideTheScreen) {
  PtdSceneApp t;
  t.PlayScene(Toy("Low", {-100, 0}) + ", " + Toy("Wide", {100, 0}) + ", " +
              Surface("Floor", {0, -534}, {640, 200}));
  t.Start();

  // Let go with its lower edge 2 units below the screen: pushed up (at 500 units per second or more)
  // until it sits 10 units inside, y = -568 + 10 + 30.
  Track low = DropAndFollow(t, "Low", {-100, -536});
  ASSERT_EQ(low.touch, 0);
  EXPECT_FLOAT_EQ(low.speed[0], -500.0f);
  ASSERT_GE(low.rest, 0);
  EXPECT_NEAR(low.y.back(), -528.0f, 1e-3f);

  // Resting partly beyond the right edge (a toy is inside once |x| + its width <= 320): it slides back
  // at 350 units per second and only then counts as resting.
  Track wide = DropAndFollow(t, "Wide", {300, -400});
  ASSERT_GE(wide.rest, 0);
  const float x = t.Obj("Wide")->rect().anchoredPosition.x;
  EXPECT_LE(x, 260.0f);
  EXPECT_GT(x, 260.0f - 350.0f / 64.0f - 1e-3f);
  EXPECT_GE(wide.rest - wide.touch, static_cast<long>(40.0f / (350.0f / 64.0f)));
  EXPECT_FALSE(t.Ptd(t.Obj("Wide"))->IsInAction());
}

TEST(PtdGravityScene, AToyLeftFallingWhenTheSceneIsSavedFallsOnWhenItComesBack) {
  PtdSceneApp t;
  const std::string saveable = R"({ "type": "Image" }, { "type": "PtdObject", "m_isSaveable": true },
                                  { "type": "PtdDraggable" }, { "type": "PtdGravityable" })";
  t.PlayScene(NodeJson("Toy", {-200, 400}, {60, 60}, saveable) + ", " +
              Surface("Table", {0, -230}, {400, 60}));
  t.Start();
  engine::Node* toy = t.Obj("Toy");
  t.input().Drag(t.Next(), {PtdSceneApp::ScreenOf(toy), kCentre + engine::Vec2{0, 300}}, 10);
  t.RunInput(3);  // let go, and a few frames into the fall
  const float midAir = toy->rect().anchoredPosition.y;
  ASSERT_GT(midAir, 200.0f);
  t.Controller()->ToScene("other");
  t.Frames(2);
  t.Controller()->ToScene("play");
  t.Frames(2);
  toy = t.Obj("Toy");
  ASSERT_NE(toy, nullptr);
  EXPECT_LT(toy->rect().anchoredPosition.y, midAir) << "it falls on from where it was saved";
  t.Frames(120);
  const float rest = toy->rect().anchoredPosition.y;
  EXPECT_LE(rest - 30.0f, -200.0f);
  EXPECT_GT(rest - 30.0f, -260.0f) << "on the table";

  // Once it has landed the mark is gone: the next visit finds it resting.
  t.Controller()->ToScene("other");
  t.Frames(2);
  t.Controller()->ToScene("play");
  t.Frames(30);
  EXPECT_FLOAT_EQ(t.Obj("Toy")->rect().anchoredPosition.y, std::trunc(rest));
  EXPECT_FALSE(t.Ptd(t.Obj("Toy"))->IsInAction());
}

// Free toys that fall, land and are sorted by their foot lines.
TEST(PtdLayerScene, TheObjectStandingLowerIsDrawnInFrontAndTheOrderFollowsALanding) {
  PtdSceneApp t;
  // Back's layer area is tall, so its foot line (-100 - 150) is below Front's (-200 - 30), though
  // its centre is higher.
  const std::string layer = R"({ "type": "PtdLayerable", "m_layerableArea": )";
  t.PlayScene(Toy("Back", {-150, -200}, "", layer + At("Back") + " }") + ", " +
              Toy("Front", {150, -100}, "", layer + At("Front/Body") + " }",
                  NodeJson("Body", {0, 0}, {60, 300}, "")) +
              ", " + Surface("Floor", {0, -484}, {640, 168}) + ", " + Surface("Shelf", {0, 200}, {640, 40}));
  t.Start();
  engine::Node* back = t.Obj("Back");
  engine::Node* front = t.Obj("Front");
  EXPECT_GT(front->SiblingIndex(), back->SiblingIndex()) << "Front stands lower: drawn later, on top";

  // Front is lifted onto the shelf: once it has landed the order is sorted again, and with its foot
  // line now above Back's it is drawn behind.
  const Track track = DropAndFollow(t, "Front", {100, 400});
  ASSERT_GE(track.rest, 0);
  t.Frames(1);
  EXPECT_LT(front->SiblingIndex(), back->SiblingIndex());
}

TEST(PtdMovableScene, ALoopingPathReturnsToItsFirstPointAndAnotherStaysAtItsEnd) {
  // Three points, one segment per second (64 frames); each child starts on the first point.
  auto mover = [](const std::string& name, bool loop) {
    return NodeJson(name, {0, 0}, {10, 10},
                    R"({ "type": "PtdObject" }, { "type": "PtdMovable", "m_speed": 1, "m_shouldLoop": )" +
                        std::string(loop ? "true" : "false") +
                        R"(, "m_points": [[0, 0], [100, 0], [100, 100]] })",
                    R"("children": [ )" + NodeJson("Cloud", {0, 0}, {10, 10}, "") + " ]");
  };
  PtdSceneApp t;
  t.PlayScene(mover("Loop", true) + ", " + mover("Once", false));
  t.Start();
  engine::Node* loop = t.Obj("Loop/Cloud");
  engine::Node* once = t.Obj("Once/Cloud");
  std::vector<engine::Vec2> seen;
  for (int i = 0; i < 3 * 64; ++i) {
    t.Frames(1);
    seen.push_back(loop->rect().anchoredPosition);
  }
  // It passed the corner and the third point, then came back near the first one.
  auto near = [](engine::Vec2 a, engine::Vec2 b) {
    return std::abs(a.x - b.x) < 3 && std::abs(a.y - b.y) < 3;
  };
  size_t corner = 0, end = 0, again = 0;
  for (size_t i = 0; i < seen.size(); ++i) {
    if (!corner && near(seen[i], {100, 0})) corner = i;
    if (corner && !end && near(seen[i], {100, 100})) end = i;
    if (end && !again && near(seen[i], {0, 0})) again = i;
  }
  EXPECT_GT(corner, 0u);
  EXPECT_GT(end, corner);
  EXPECT_GT(again, end) << "the looping child did not start again";
  EXPECT_FLOAT_EQ(once->rect().anchoredPosition.x, 100.0f);
  EXPECT_FLOAT_EQ(once->rect().anchoredPosition.y, 100.0f);
}

}  // namespace
}  // namespace ptdtest
