// The touch-target measurement on a made-up screen of 64 x 113.6 mm (10 pixels to the millimetre,
// canvas units are pixels): sizes are measured where a touch really lands, neighbours too close and
// targets in the bottom band are named, and touch areas grow small pictures to the minimum.

#include "touch_targets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/pointer_trigger.h"
#include "engine/ui_elements.h"
#include "engine/world.h"

namespace quenfold {
namespace {

constexpr float kPixelsPerMm = 10.0f;

class TouchTargetsTest : public ::testing::Test {
 protected:
  engine::World world;
  engine::Node* canvas = nullptr;

  void SetUp() override {
    world.SetScreenSize({640.0f, 1136.0f});  // the reference canvas: canvas units are pixels
    canvas = world.CreateRoot("Canvas");
    canvas->AddBehaviour<engine::CanvasScaler>();
    engine::Node* back = canvas->AddChild("Back");
    back->rect().anchorMin = {0.0f, 0.0f};
    back->rect().anchorMax = {1.0f, 1.0f};
    back->AddBehaviour<engine::Image>();
  }
  // A handled picture, placed by its centre in millimetres from the bottom left.
  void AddTarget(const std::string& name, engine::Vec2 centreMm, engine::Vec2 sizeMm) {
    engine::Node* n = canvas->AddChild(name);
    n->rect().anchorMin = n->rect().anchorMax = {0.0f, 0.0f};
    n->rect().anchoredPosition = centreMm * kPixelsPerMm;
    n->rect().sizeDelta = sizeMm * kPixelsPerMm;
    n->AddBehaviour<engine::Image>();
    n->AddBehaviour<engine::Button>();
  }
  static const TouchTarget* Find(const TouchTargetReport& r, const std::string& name) {
    for (const TouchTarget& t : r.targets)
      if (t.path == "Canvas/" + name) return &t;
    return nullptr;
  }
  static int ProblemsNaming(const TouchTargetReport& r, const std::string& name) {
    return static_cast<int>(std::count_if(r.problems.begin(), r.problems.end(), [&](const std::string& p) {
      return p.find("Canvas/" + name) != std::string::npos;
    }));
  }
};

TEST_F(TouchTargetsTest, MeasuresWhereTouchesLandAndNamesEveryOffence) {
  AddTarget("Big", {20, 60}, {20, 16});  // fine: 20 x 16 mm, far from the rest
  AddTarget("Small", {10, 35}, {8, 8});  // too small
  AddTarget("Close", {22, 35}, {8, 8});  // too small, and 4 mm from Small: fine gap, but see Tight
  AddTarget("Tight", {31, 35}, {8, 8});  // too small, 1 mm from Close
  AddTarget("Low", {30, 8}, {16, 16});   // large enough, but down to 0 mm from the bottom edge
  const TouchTargetReport exact = MeasureTouchTargets(world, kPixelsPerMm, 0.0f);
  ASSERT_NE(Find(exact, "Big"), nullptr);
  EXPECT_NEAR(Find(exact, "Big")->sizeMm.x, 20.0f, 0.6f);
  EXPECT_NEAR(Find(exact, "Big")->sizeMm.y, 16.0f, 0.6f);
  EXPECT_NEAR(Find(exact, "Small")->sizeMm.x, 8.0f, 0.6f);
  EXPECT_NEAR(exact.smallestMm, 8.0f, 0.6f);
  struct Expect {
    const char* name;
    int problems;
  };
  // Small: its size. Close: its size and its gap to Tight. Tight: the same. Low: the bottom band.
  for (const Expect e :
       {Expect{"Big", 0}, Expect{"Small", 1}, Expect{"Close", 2}, Expect{"Tight", 2}, Expect{"Low", 1}}) {
    SCOPED_TRACE(e.name);
    EXPECT_EQ(ProblemsNaming(exact, e.name), e.problems);
  }
  EXPECT_FALSE(Find(exact, "Big")->inWristBand);
  EXPECT_TRUE(Find(exact, "Low")->inWristBand);
}

TEST_F(TouchTargetsTest, TouchAreasGrowSmallPicturesUntilTheyMeetTheirNeighbours) {
  AddTarget("Alone", {20, 60}, {8, 8});
  AddTarget("Left", {8, 30}, {8, 8});  // 11 mm apart, centre to centre: their areas meet half way
  AddTarget("Right", {19, 30}, {8, 8});
  const TouchTargetReport grown = MeasureTouchTargets(world, kPixelsPerMm, 15.0f * kPixelsPerMm);
  EXPECT_NEAR(Find(grown, "Alone")->sizeMm.x, 15.0f, 0.6f);
  EXPECT_NEAR(Find(grown, "Alone")->sizeMm.y, 15.0f, 0.6f);
  EXPECT_NEAR(Find(grown, "Left")->sizeMm.y, 15.0f, 0.6f);
  // Left reaches from 0.5 mm (7.5 mm left of its centre) to half way between the two pictures'
  // edges, 13.5 mm: 13 mm across.
  EXPECT_NEAR(Find(grown, "Left")->sizeMm.x, 13.0f, 0.6f);
  EXPECT_EQ(ProblemsNaming(grown, "Alone"), 0);
}

}  // namespace
}  // namespace quenfold
