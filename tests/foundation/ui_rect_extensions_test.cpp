/*
 * Checks rectangle overlap and the helpers that read and change UI rectangles inside a scaled
 * canvas. The fixture nests an item two levels below a canvas at scale 2, with different offsets
 * at each level, so a result reveals which ancestors were counted. Three spaces meet here:
 * anchored positions relative to the parent, positions relative to the canvas centre, and screen
 * pixels. The expected numbers depend on the fixture's offsets, and later steps of some tests
 * build on the position left by earlier ones.
 */
#include "foundation/ui_rect_extensions.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/log.h"
#include "engine/node.h"
#include "engine/rect_transform.h"
#include "engine/ui_elements.h"
#include "engine/world.h"
#include "foundation/rect_ext.h"

namespace vantrel {
namespace {

using engine::Node;
using engine::RectTransform;
using engine::Vec2;
using UR = UiRectExtensions;

// Compares with a tolerance, as scaling and division leave small rounding errors that an exact
// comparison would reject.
void ExpectVec(Vec2 actual, Vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

void ExpectRect(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.width, expected.width, 1e-3f);
  EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

struct OverlapCase {
  const char* name;
  Rect a;
  Rect b;
  bool overlaps;
};

// x and y are the centre, not a corner, so two rectangles meet when the centre distance on each
// axis is at most half the sum of the sizes: (10 + 10) / 2 = 10 touches and 10.01 does not.
TEST(RectExt, CentredRectanglesOverlapWhenTheyTouch) {
  const OverlapCase cases[] = {
      {"touching edges side by side", {0, 0, 10, 10}, {10, 0, 10, 10}, true},
      {"just apart side by side", {0, 0, 10, 10}, {10.01f, 0, 10, 10}, false},
      {"touching on the left", {0, 0, 10, 10}, {-10, 0, 10, 10}, true},
      {"just apart on the left", {0, 0, 10, 10}, {-10.01f, 0, 10, 10}, false},
      {"touching above", {0, 0, 10, 10}, {0, 10, 10, 10}, true},
      {"just apart above", {0, 0, 10, 10}, {0, 10.01f, 10, 10}, false},
      {"just apart below", {0, 0, 10, 10}, {0, -10.01f, 10, 10}, false},
      {"one inside the other", {0, 0, 100, 100}, {5, 5, 2, 2}, true},
      {"diagonal corners touch", {0, 0, 10, 10}, {10, 10, 10, 10}, true},
      {"overlap in x only", {0, 0, 10, 10}, {5, 30, 10, 10}, false},
      {"zero-size point on an edge", {0, 0, 10, 10}, {5, 0, 0, 0}, true},
  };
  for (const OverlapCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RectExt::Intersects(c.a, c.b), c.overlaps);
    // Overlap must not depend on the order of the arguments.
    EXPECT_EQ(RectExt::Intersects(c.b, c.a), c.overlaps);
  }
}

// A 1280 x 2272 screen: the expanding canvas scaler gives a 640 x 1136 canvas at scale 2.
// Canvas -> Main (10, 20) -> Group (5, 5) -> Item (1, 2), 30 x 40.
class UiRectTest : public testing::Test {
 protected:
  void SetUp() override {
    world.SetScreenSize({1280, 2272});
    canvas = world.CreateRoot("Canvas");
    scaler = canvas->AddBehaviour<engine::CanvasScaler>();
    main = canvas->AddChild("Main");
    // The offsets differ in x and y and from level to level, so a skipped or doubly counted
    // ancestor changes the sum. The item lies at (10 + 5 + 1, 20 + 5 + 2) = (16, 27) from the
    // canvas centre.
    main->rect().anchoredPosition = {10, 20};
    group = main->AddChild("Group");
    group->rect().anchoredPosition = {5, 5};
    item = group->AddChild("Item");
    item->rect().anchoredPosition = {1, 2};
    item->rect().sizeDelta = {30, 40};
  }
  RectTransform& rt(Node* n) { return n->rect(); }

  engine::World world;
  Node* canvas = nullptr;
  engine::CanvasScaler* scaler = nullptr;
  Node* main = nullptr;
  Node* group = nullptr;
  Node* item = nullptr;
};

TEST_F(UiRectTest, CanvasIsScaledFromTheScreen) {
  ExpectVec(canvas->rect().RectSize(), {640, 1136});
  EXPECT_EQ(canvas->rect().localScale.x, 2.0f);
}

TEST_F(UiRectTest, PositionHelpers) {
  RectTransform& r = rt(item);
  UR::SetPos(r, Vec2{3, 4});
  EXPECT_EQ(UR::Pos(r), Vec2(3, 4));
  const float arr[2] = {7, 8};
  UR::SetPos(r, arr);
  EXPECT_EQ(UR::X(r), 7.0f);
  EXPECT_EQ(UR::Y(r), 8.0f);
  const std::vector<float> list{-1, -2};
  UR::SetPos(r, list);
  EXPECT_EQ(UR::Pos(r), Vec2(-1, -2));
  {
    engine::LogCapture log;
    // One value is not a position. The rectangle stays where it was and a single warning is
    // logged, with no half-applied x.
    const std::vector<float> tooShort{5};
    UR::SetPos(r, tooShort);
    EXPECT_EQ(UR::Pos(r), Vec2(-1, -2));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
  }
  UR::SetX(r, 10);
  UR::SetY(r, 20);
  UR::AddPos(r, {1, 1});
  UR::AddPosX(r, 2);
  UR::AddPosY(r, -3);
  // 10 + 1 + 2 = 13 and 20 + 1 - 3 = 18.
  EXPECT_EQ(UR::Pos(r), Vec2(13, 18));
  UR::Clamp(r, {0, 0}, {12, 100});
  // x is cut from 13 to 12, while y is already in range.
  EXPECT_EQ(UR::Pos(r), Vec2(12, 18));
}

TEST_F(UiRectTest, ScaleHelpersLeaveZAtZero) {
  RectTransform& r = rt(item);
  UR::SetScale(r, Vec2{2, 3});
  EXPECT_EQ(r.localScale, engine::Vec3(2, 3, 0));
  const float arr[2] = {0.5f, 0.25f};
  UR::SetScale(r, arr);
  EXPECT_EQ(UR::Scale(r), Vec2(0.5f, 0.25f));
  UR::SetDefaultScale(r);
  // The default scale resets x and y to 1 but leaves z at 0, so code that reads localScale must
  // not expect a z of 1.
  EXPECT_EQ(r.localScale, engine::Vec3(1, 1, 0));
}

struct MaxSizeCase {
  Vec2 size;
  float maxSize;
  Vec2 expected;
};

// Both sides shrink by the same factor, so the aspect ratio stays: 300 x 150 with a limit of 100
// is multiplied by 100 / 300 and gives 100 x 50. For 101 x 10 the height becomes 10 * 100 / 101,
// about 9.90099.
TEST_F(UiRectTest, SetMaxSizeShrinksOnlyWhenTheLargerSideIsTooBig) {
  const MaxSizeCase cases[] = {
      {{300, 150}, 100, {100, 50}},  {{150, 300}, 100, {50, 100}},      {{80, 40}, 100, {80, 40}},
      {{100, 100}, 100, {100, 100}}, {{101, 10}, 100, {100, 9.90099f}},
  };
  for (const MaxSizeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size.x << " x " << c.size.y << " max " << c.maxSize);
    // Set again for each row, since the previous one may have shrunk the item.
    UR::SetSize(rt(item), c.size);
    UR::SetMaxSize(rt(item), c.maxSize);
    ExpectVec(UR::Size(rt(item)), c.expected);
  }
}

TEST_F(UiRectTest, SizeHelpers) {
  RectTransform& r = rt(item);
  r.sizeDelta = {10.125f, 3.14159f};
  ExpectVec(UR::Size(r, true), {10.12f, 3.14f});  // halves to even
  ExpectVec(UR::Size(r, false), {10.125f, 3.14159f});
  UR::SetWidth(r, 50);
  // Changing the width must not round or reset the height, so the unrounded value is still there.
  EXPECT_FLOAT_EQ(UR::Height(r), 3.14159f);
  UR::SetHeight(r, 20);
  EXPECT_FLOAT_EQ(UR::Width(r), 50);
  UR::MultiplySize(r, 2);
  ExpectVec(UR::Size(r), {100, 40});
  UR::DivideSize(r, 4);
  ExpectVec(UR::Size(r), {25, 10});
  // The last argument says whether to leave the position alone. With false the rectangle's x and y
  // are applied too, with true only its size.
  UR::SetSize(r, Rect{7, 8, 60, 70}, false);
  EXPECT_EQ(UR::Pos(r), Vec2(7, 8));
  ExpectVec(UR::Size(r), {60, 70});
  UR::SetSize(r, Rect{100, 100, 10, 10}, true);
  EXPECT_EQ(UR::Pos(r), Vec2(7, 8));
  ExpectVec(UR::Size(r), {10, 10});
}

TEST_F(UiRectTest, SetSizeKeepsThePivotPointInPlace) {
  RectTransform& r = rt(item);
  r.pivot = {0, 0};
  // Corner 0 is the lower left and corner 2 the upper right. With the pivot at (0, 0) the size
  // grows away from the lower left corner, so that corner must keep its world position.
  const Vec2 lowerLeft = r.WorldCorners()[0];
  UR::SetSize(r, {200, 100});
  ExpectVec(r.WorldCorners()[0], lowerLeft);
  ExpectVec(UR::Size(r), {200, 100});

  r.pivot = {1, 1};
  const Vec2 upperRight = r.WorldCorners()[2];
  UR::SetSize(r, {20, 10});
  ExpectVec(r.WorldCorners()[2], upperRight);
}

TEST_F(UiRectTest, RotationIsAWholeWorldAngleInOneTurn) {
  const std::pair<float, float> cases[] = {{0, 0},    {44.7f, 45},  {-90, 270},    {180, 180},
                                           {0.3f, 0}, {-0.3f, 360}, {359.7f, 360}, {725, 5}};
  for (auto [local, expected] : cases) {
    SCOPED_TRACE(local);
    rt(item).localEulerAngles.z = local;
    EXPECT_EQ(UR::Rotation(rt(item)), expected);
  }
  rt(group).localEulerAngles.z = 30;
  rt(item).localEulerAngles.z = 15;
  // The parent's turn counts: 30 + 15 = 45.
  EXPECT_EQ(UR::Rotation(rt(item)), 45.0f);
}

TEST_F(UiRectTest, SetRotationSetsTheWorldAngleUnderTurnedAndMirroredParents) {
  rt(group).localEulerAngles.z = 30;
  UR::SetRotation(rt(item), 100.0f);
  // The local angle is what remains after the parent's turn: 100 - 30 = 70.
  EXPECT_NEAR(rt(item).localEulerAngles.z, 70.0f, 1e-3f);
  EXPECT_EQ(UR::Rotation(rt(item)), 100.0f);

  rt(group).localScale = {-1, 1, 1};  // mirrored: a local turn shows reversed
  // Subtracting the parent's angle is not enough under a mirror, because a positive local turn now
  // lowers the world angle. The sign has to follow the parent's scale.
  UR::SetRotation(rt(item), 100.0f);
  EXPECT_EQ(UR::Rotation(rt(item)), 100.0f);
  UR::SetRotation(rt(item), engine::Vec3{10, 20, 250});
  EXPECT_EQ(UR::Rotation(rt(item)), 250.0f);
  EXPECT_EQ(rt(item).localEulerAngles.x, 10.0f);
  const float vals[] = {15.0f, 99.0f};
  // Only the first value of the array is used as the angle.
  UR::SetRotation(rt(item), vals);
  EXPECT_EQ(UR::Rotation(rt(item)), 15.0f);
}

TEST_F(UiRectTest, RectanglesAgainstRootAndAncestors) {
  ExpectRect(UR::Rect(rt(item)), {1, 2, 30, 40});
  ExpectRect(UR::RectAgainstRoot(rt(item)), {16, 27, 30, 40});
  // The offset sums the levels between the item and the canvas and leaves out the item's own
  // position: (10 + 5, 20 + 5). Main sits directly under the canvas, so its offset is zero.
  ExpectVec(UR::OffsetToRoot(rt(item)), {15, 25});
  // The other node's own position is not added: against Main, only Group and the item count, (5 +
  // 1, 5 + 2).
  ExpectRect(UR::RectAgainstOther(rt(item), rt(main)), {6, 7, 30, 40});
  ExpectRect(UR::RectAgainstOther(rt(item), rt(group)), {1, 2, 30, 40});
  ExpectRect(UR::RectAgainstOther(rt(item), rt(canvas)), {16, 27, 30, 40});
  // The expected shift is the difference of the two root offsets: (15, 25) - (10, 20) = (5, 5),
  // added to the item's (1, 2). Against itself the difference is zero.
  ExpectRect(UR::RectWithOffset(rt(item), rt(group)), {6, 7, 30, 40});
  ExpectRect(UR::RectWithOffset(rt(item), rt(item)), {1, 2, 30, 40});
  ExpectVec(UR::OffsetToRoot(rt(main)), {0, 0});

  engine::LogCapture log;
  Node* stranger = canvas->AddChild("Stranger");
  // With no ancestor to stop at, the result is the one against the root, and the error tells the
  // caller that the argument was wrong.
  ExpectRect(UR::RectAgainstOther(rt(item), rt(stranger)), {16, 27, 30, 40});
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "not an ancestor"));
}

// The position is in pixels, but the size stays in canvas units: 30 x 40, not 60 x 80.
TEST_F(UiRectTest, RectWorldPosIsThePivotOnScreen) {
  // Canvas centre (640, 1136) px + 2 * (10 + 5 + 1, 20 + 5 + 2).
  ExpectRect(UR::RectWorldPos(rt(item)), {672, 1190, 30, 40});
}

TEST_F(UiRectTest, IntersectsUsesAnchoredRectangles) {
  Node* other = group->AddChild("Other");
  other->rect().sizeDelta = {30, 40};
  other->rect().anchoredPosition = {31, 2};  // item spans x -14..16, other 16..46
  EXPECT_TRUE(UR::Intersects(rt(item), rt(other)));
  other->rect().anchoredPosition = {31.5f, 2};
  EXPECT_FALSE(UR::Intersects(rt(item), rt(other)));
  // The given centre replaces the item's position: x 5..35 meets the other's 16.5..46.5, while
  // -35..-5 does not.
  EXPECT_TRUE(UR::Intersects(rt(item), rt(other), {20, 2}));  // as if item were centred at (20, 2)
  EXPECT_FALSE(UR::Intersects(rt(item), rt(other), {-20, 2}));
}

// Pixels are divided by the canvas scale and then moved by half the canvas, so the screen centre
// maps to (0, 0). For (320, 1704) that is 320 / 2 - 320 = -160 and 1704 / 2 - 568 = 284.
TEST_F(UiRectTest, ScreenAndCanvasConversions) {
  const RectTransform& c = rt(canvas);
  ExpectVec(UR::ScreenToAnchoredPos(c, {0, 0}), {-320, -568});
  ExpectVec(UR::ScreenToAnchoredPos(c, {640, 1136}), {0, 0});
  ExpectVec(UR::ScreenToAnchoredPos(c, {1280, 2272}), {320, 568});
  ExpectVec(UR::ScreenToAnchoredPos(c, {320, 1704}), {-160, 284});
  UR::SetFromScreenPos(rt(item), c, {960, 568});
  ExpectVec(UR::Pos(rt(item)), {160, -284});

  ExpectVec(UR::GetScaledPos(rt(item), {20, -10}), {10, -5});  // pixels / canvas scale 2
  // Adds the scaled distance to the present position and does not replace it: 160 + 10 and -284 -
  // 5.
  UR::SetScaledPos(rt(item), {20, -10});
  ExpectVec(UR::Pos(rt(item)), {170, -289});

  ExpectVec(UR::CenterRootPoint(rt(item)), {320, 568});
  rt(item).sizeDelta = {30, 40};
  // A direction of 1 or -1 puts the item against that side of the canvas, still fully inside: 320
  // - 30 / 2 = 305. The last argument is added afterwards, so x = -305 + 5 = -300 and y = -(568 -
  // 20) + 5 = -543.
  ExpectVec(UR::AnchoredPosFromRoot(rt(item), {1, 0}, {0, 0}), {305, 0});
  ExpectVec(UR::AnchoredPosFromRoot(rt(item), {-1, -1}, {5, 5}), {-300, -543});
  ExpectVec(UR::AnchorFromSize(rt(item), {0.5f, -0.5f}), {15, -20});

  Node* other = group->AddChild("Other");
  other->rect().anchoredPosition = {170, 0};
  // The item is still at (170, -289) from SetScaledPos. Each axis gives 1 when the item's
  // coordinate is greater than the other's, otherwise -1.
  ExpectVec(UR::PivotAgainstOther(rt(item), rt(other)), {-1, -1});  // equal x is not greater
  other->rect().anchoredPosition = {0, -300};
  ExpectVec(UR::PivotAgainstOther(rt(item), rt(other)), {1, 1});
}

TEST_F(UiRectTest, RootScalerLookup) {
  EXPECT_EQ(UR::GetRootScaler(rt(item), false), scaler);
  EXPECT_EQ(UR::GetRootScalerRect(rt(item)), &rt(canvas));

  // A hierarchy whose scaler sits below the top node is found only when asked to look there.
  Node* top = world.CreateRoot("Top");
  Node* inner = top->AddChild("Inner");
  auto* innerScaler = inner->AddBehaviour<engine::CanvasScaler>();
  Node* leaf = inner->AddChild("Leaf");
  // Without the flag, only the top node is asked for a scaler, and null is the answer when it has
  // none.
  EXPECT_EQ(UR::GetRootScaler(rt(leaf), false), nullptr);
  EXPECT_EQ(UR::GetRootScaler(rt(leaf), true), innerScaler);
  EXPECT_EQ(UR::GetRootScalerRect(rt(leaf), true), &rt(inner));
  EXPECT_EQ(UR::GetRootScalerRect(rt(leaf), false), nullptr);
}

struct OutOfScreenCase {
  const char* name;
  // 0 is horizontal and 1 is vertical.
  int axis;
  Vec2 pos;  // item's anchored position, under Main at (10, 20) and Group at (5, 5)
  float ofst;
  bool out;
  // Distance past the edge, negative while inside. For y = 495 it is |25 + 495| + 50 - 568 = 2.
  float diff;
};

TEST_F(UiRectTest, IsOutOfScreenAgainstHalfTheCanvas) {
  rt(item).sizeDelta = {100, 100};
  // Vertical: |25 + y + ofst| + 50 against 568. Horizontal: |15 + x + ofst| + 100 (full width) against 320.
  const OutOfScreenCase cases[] = {
      {"top edge just out", 1, {0, 495}, 0, true, 2},
      {"top edge inside", 1, {0, 475}, 0, false, -18},
      {"offset brings it back", 1, {0, 495}, -10, false, -8},
      {"bottom edge out", 1, {0, -600}, 0, true, 57},
      {"right edge out by the full width", 0, {215, 0}, 0, true, 10},
      {"right edge inside", 0, {195, 0}, 0, false, -10},
      {"left edge out", 0, {-250, 0}, 0, true, 15},
  };
  for (const OutOfScreenCase& c : cases) {
    SCOPED_TRACE(c.name);
    rt(item).anchoredPosition = c.pos;
    // A value no row expects, which shows that the output is written even when the answer is
    // false.
    float diff = 123;
    EXPECT_EQ(UR::IsOutOfScreen(rt(item), c.axis, c.ofst, diff), c.out);
    EXPECT_NEAR(diff, c.diff, 1e-3f);
  }
  engine::LogCapture log;
  float diff = 5;
  EXPECT_FALSE(UR::IsOutOfScreen(rt(item), 2, 0, diff));
  // On an invalid axis the output is reset to 0, so a caller does not go on with an old distance.
  EXPECT_EQ(diff, 0.0f);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "invalid axis"));
}

TEST_F(UiRectTest, IsOutOfHeightAndWidth) {
  rt(item).sizeDelta = {100, 100};
  // Height: 568 + 50 < 100 + |offset.y + y|, i.e. |offset.y + y| > 518 (own position only).
  rt(item).anchoredPosition = {0, 520};
  // 100 + 520 = 620 is above 568 + 50 = 618, so the item is out. At 510 it is not, until the
  // offset of 10 brings the sum to 520.
  EXPECT_TRUE(UR::IsOutOfHeight(rt(item), {0, 0}));
  rt(item).anchoredPosition = {0, 510};
  EXPECT_FALSE(UR::IsOutOfHeight(rt(item), {0, 0}));
  EXPECT_TRUE(UR::IsOutOfHeight(rt(item), {0, 10}));
  // Width: 320 + 50 < 100 + |15 + x|, i.e. |15 + x| > 270.
  rt(item).anchoredPosition = {256, 0};
  // Unlike the height test, this one counts the parents' offset of 15: 15 + 256 = 271 is just past
  // 270, and 15 + 254 = 269 is not.
  EXPECT_TRUE(UR::IsOutOfWidth(rt(item)));
  rt(item).anchoredPosition = {254, 0};
  EXPECT_FALSE(UR::IsOutOfWidth(rt(item)));
}

}  // namespace
}  // namespace vantrel
