/*
 * Checks how a canvas scaler turns a screen size into one scale factor and lays a root canvas over
 * the screen with it. The first tests call ScaleFactor alone, on a scaler that belongs to no node.
 * The later ones build a World, set its screen size before adding the scaler, and read the canvas
 * rect back. The last one covers the names of the match modes.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "engine/node.h"
#include "engine/ui_elements.h"
#include "engine/world.h"

namespace engine {
namespace {

// These must equal the scaler's default referenceResolution: expected values below are computed
// from them, while the scaler keeps its own default.
constexpr float kRefW = 640.0f;
constexpr float kRefH = 1136.0f;

struct ScaleCase {
  const char* name;
  Vec2 screen;
  ScreenMatchMode mode;
  // For MatchWidthOrHeight, 0 takes the width ratio, 1 the height ratio, and 0.5 on the 1920 x
  // 1080 screen gives sqrt(3 x 0.9507), about 1.689. A value above 1 is clamped, so 3 gives the
  // same factor as 1. The Expand and Shrink rows leave it at 0.
  float match;
  float factor;
};

// Per-axis ratios: portrait 1080 x 1920 -> 1.6875 and 1.6901; landscape 1920 x 1080 -> 3 and 0.9507;
// a tall 720 x 1600 phone -> 1.125 and 1.4085.
const ScaleCase kScaleCases[] = {
    {"portrait expand", {1080, 1920}, ScreenMatchMode::Expand, 0, 1080 / kRefW},
    {"portrait shrink", {1080, 1920}, ScreenMatchMode::Shrink, 0, 1920 / kRefH},
    {"portrait match width", {1080, 1920}, ScreenMatchMode::MatchWidthOrHeight, 0, 1080 / kRefW},
    {"portrait match height", {1080, 1920}, ScreenMatchMode::MatchWidthOrHeight, 1, 1920 / kRefH},
    {"landscape expand", {1920, 1080}, ScreenMatchMode::Expand, 0, 1080 / kRefH},
    {"landscape shrink", {1920, 1080}, ScreenMatchMode::Shrink, 0, 1920 / kRefW},
    {"landscape match width", {1920, 1080}, ScreenMatchMode::MatchWidthOrHeight, 0, 1920 / kRefW},
    {"landscape match height", {1920, 1080}, ScreenMatchMode::MatchWidthOrHeight, 1, 1080 / kRefH},
    // Halfway in log space is the geometric mean of the two ratios.
    {"landscape match half",
     {1920, 1080},
     ScreenMatchMode::MatchWidthOrHeight,
     0.5f,
     std::sqrt((1920 / kRefW) * (1080 / kRefH))},
    {"tall expand", {720, 1600}, ScreenMatchMode::Expand, 0, 720 / kRefW},
    {"tall shrink", {720, 1600}, ScreenMatchMode::Shrink, 0, 1600 / kRefH},
    {"reference screen", {640, 1136}, ScreenMatchMode::Shrink, 0, 1.0f},
    {"half the reference", {320, 568}, ScreenMatchMode::Expand, 0, 0.5f},
    {"match clamped above one", {1920, 1080}, ScreenMatchMode::MatchWidthOrHeight, 3.0f, 1080 / kRefH},
};

TEST(CanvasScaler, ScaleFactorPerMode) {
  for (const ScaleCase& c : kScaleCases) {
    SCOPED_TRACE(c.name);
    CanvasScaler scaler;
    scaler.matchMode = c.mode;
    scaler.matchWidthOrHeight = c.match;
    // The portrait ratios differ by only about 0.0026, so the tolerance has to stay well below
    // that to tell Expand from Shrink there.
    EXPECT_NEAR(scaler.ScaleFactor(c.screen), c.factor, 1e-4f);
  }
}

TEST(CanvasScaler, DegenerateSizesKeepOneUnitPerPixel) {
  CanvasScaler scaler;
  EXPECT_EQ(scaler.ScaleFactor({0, 0}), 1.0f);
  EXPECT_EQ(scaler.ScaleFactor({-5, 100}), 1.0f);
  // A zero reference width would make the width ratio 1080 / 0, so the fallback has to cover the
  // reference as well as the screen.
  scaler.referenceResolution = {0, 1136};
  EXPECT_EQ(scaler.ScaleFactor({1080, 1920}), 1.0f);
}

const Vec2 kScreens[] = {{1080, 1920}, {1920, 1080}, {720, 1600}, {1536, 2048}, {640, 1136}, {375, 667}};

TEST(CanvasScaler, ExpandFitsTheWholeReferenceOnScreen) {
  for (Vec2 screen : kScreens) {
    SCOPED_TRACE(std::to_string(screen.x) + " x " + std::to_string(screen.y));
    World world;
    world.SetScreenSize(screen);
    Node* canvas = world.CreateRoot("Canvas");
    canvas->AddBehaviour<CanvasScaler>();  // Expand is the default; Awake places the canvas
    // On 1920 x 1080 the factor is 0.9507, which gives a canvas of about 2019.6 x 1136 units: the
    // height matches and the width has room to spare.
    const Vec2 size = canvas->rect().RectSize();
    // The canvas covers the reference in both directions and matches it in one.
    EXPECT_GE(size.x, kRefW - 1e-3f);
    EXPECT_GE(size.y, kRefH - 1e-3f);
    EXPECT_TRUE(std::fabs(size.x - kRefW) < 1e-2f || std::fabs(size.y - kRefH) < 1e-2f);
    // A reference-sized rect in the middle of the canvas lies inside the screen.
    Node* area = canvas->AddChild("Area");
    area->rect().sizeDelta = {kRefW, kRefH};
    for (Vec2 corner : area->rect().WorldCorners()) {
      EXPECT_GE(corner.x, -1e-2f);
      EXPECT_GE(corner.y, -1e-2f);
      EXPECT_LE(corner.x, screen.x + 1e-2f);
      EXPECT_LE(corner.y, screen.y + 1e-2f);
    }
  }
}

TEST(CanvasScaler, ShrinkFillsTheScreenWithReference) {
  for (Vec2 screen : kScreens) {
    SCOPED_TRACE(std::to_string(screen.x) + " x " + std::to_string(screen.y));
    World world;
    world.SetScreenSize(screen);
    Node* canvas = world.CreateRoot("Canvas");
    canvas->AddBehaviour<CanvasScaler>()->matchMode = ScreenMatchMode::Shrink;
    // Adding the scaler already placed the canvas in the default mode, so the new mode needs its
    // own Apply before the rect is read. On 1920 x 1080 the factor becomes 3 and the canvas 640 x
    // 360 units.
    canvas->GetBehaviour<CanvasScaler>()->Apply();
    const Vec2 size = canvas->rect().RectSize();
    EXPECT_LE(size.x, kRefW + 1e-3f);
    EXPECT_LE(size.y, kRefH + 1e-3f);
  }
}

TEST(CanvasScaler, ApplyMakesTheCanvasCoverTheScreen) {
  for (ScreenMatchMode mode :
       {ScreenMatchMode::Expand, ScreenMatchMode::Shrink, ScreenMatchMode::MatchWidthOrHeight}) {
    World world;
    world.SetScreenSize({1920, 1080});
    Node* canvas = world.CreateRoot("Canvas");
    auto* scaler = canvas->AddBehaviour<CanvasScaler>();
    scaler->matchMode = mode;
    scaler->Apply();
    const float s = scaler->ScaleFactor({1920, 1080});
    const RectTransform& r = canvas->rect();
    EXPECT_EQ(r.localScale, (Vec3{s, s, 1.0f}));
    EXPECT_NEAR(r.RectSize().x * s, 1920.0f, 1e-2f);
    // Corner 0 lies at the screen origin and corner 2 diagonally opposite, so checking these two
    // pins the whole upright rect.
    const std::array<Vec2, 4> c = r.WorldCorners();
    EXPECT_NEAR(c[0].x, 0.0f, 1e-2f);
    EXPECT_NEAR(c[0].y, 0.0f, 1e-2f);
    EXPECT_NEAR(c[2].x, 1920.0f, 1e-2f);
    EXPECT_NEAR(c[2].y, 1080.0f, 1e-2f);
    // Canvas units times the factor are pixels: 100 units right of the centre is 100 s pixels.
    Node* child = canvas->AddChild("Child");
    child->rect().anchoredPosition = {100.0f, -50.0f};
    // With Shrink s is 3, so the child lands at 960 + 300 = 1260 and 540 - 150 = 390.
    EXPECT_NEAR(child->rect().WorldPosition().x, 960.0f + 100.0f * s, 1e-2f);
    EXPECT_NEAR(child->rect().WorldPosition().y, 540.0f - 50.0f * s, 1e-2f);
  }
}

TEST(CanvasScaler, FollowsAScreenResizeOnUpdate) {
  World world;
  world.SetScreenSize({640, 1136});
  Node* canvas = world.CreateRoot("Canvas");
  canvas->AddBehaviour<CanvasScaler>();
  EXPECT_NEAR(canvas->rect().localScale.x, 1.0f, 1e-5f);
  // Both axes double, so the factor is 2 whichever mode is the default.
  world.SetScreenSize({1280, 2272});
  world.Update(0.016f);
  EXPECT_NEAR(canvas->rect().localScale.x, 2.0f, 1e-5f);
  EXPECT_NEAR(canvas->rect().WorldCorners()[2].x, 1280.0f, 1e-2f);
}

TEST(CanvasScaler, ScalerBelowARootLeavesItsRectAlone) {
  World world;
  world.SetScreenSize({1080, 1920});
  Node* root = world.CreateRoot("Root");
  Node* inner = root->AddChild("Inner");
  inner->rect().sizeDelta = {10.0f, 20.0f};
  // The size is set before the scaler is added, so both its Awake and the explicit Apply must
  // leave it alone. On this screen a root canvas would get a scale of 1.6875, not 1.
  inner->AddBehaviour<CanvasScaler>()->Apply();
  EXPECT_EQ(inner->rect().sizeDelta, (Vec2{10.0f, 20.0f}));
  EXPECT_EQ(inner->rect().localScale, (Vec3{1.0f, 1.0f, 1.0f}));
}

TEST(CanvasScaler, MatchModeNamesHaveCanonicalAndLowerCaseSpellings) {
  const auto entries = EnumEntriesOf(ScreenMatchMode{});
  auto valueOf = [&](std::string_view name) {
    for (const EnumEntry& e : entries)
      if (e.name == name) return e.value;
    return -1;
  };
  // Searches in list order, so the checks below fail if a lower-case spelling is listed before its
  // canonical one.
  auto firstNameOf = [&](int value) {
    for (const EnumEntry& e : entries)
      if (e.value == value) return e.name;
    return std::string_view{};
  };
  EXPECT_EQ(valueOf("MatchWidthOrHeight"), 0);
  EXPECT_EQ(valueOf("matchWidthOrHeight"), 0);
  EXPECT_EQ(valueOf("Expand"), 1);
  EXPECT_EQ(valueOf("expand"), 1);
  EXPECT_EQ(valueOf("Shrink"), 2);
  EXPECT_EQ(valueOf("shrink"), 2);
  // Writers take the first name of a value: the canonical one.
  EXPECT_EQ(firstNameOf(1), "Expand");
  EXPECT_EQ(firstNameOf(2), "Shrink");
}

}  // namespace
}  // namespace engine
