/*
 * Checks where a RectTransform lands on screen: first size, pivot and corners against numbers
 * worked out by hand, then rotation and scale along a chain of nodes, moves to another parent, and
 * resizing. The tests build a small tree in a World, write the layout fields of rect() directly
 * and read the result back, with no update call in between. A result therefore depends on the
 * parent chain and the screen size at the time of the read. MakeRoot serves the unturned cases,
 * while ChainFixture and ReparentFixture supply turned and scaled parents whose values a test may
 * change before it measures.
 */
#include "engine/rect_transform.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/node.h"
#include "engine/world.h"

namespace engine {
namespace {

// Absolute tolerance, shared by pixels, degrees and scale factors. Sines and cosines of the
// rotations leave small float errors, so exact comparison is kept for values that no arithmetic
// should have touched.
constexpr float kEps = 1e-3f;

// Compares the axes one by one so that a failure names the axis as well as the quantity. The
// EXPECT form lets a test go on and report the remaining corners too.
void ExpectNear(Vec2 actual, Vec2 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, kEps) << what << " x";
  EXPECT_NEAR(actual.y, expected.y, kEps) << what << " y";
}

// A root whose lower-left corner sits at screen (100, 50), 400 x 300 pixels, so that every expected
// value below can be worked out by hand: root frame = screen shifted by the root's pivot.
Node* MakeRoot(World& world, Vec2 pivot) {
  // The screen is larger than the root, so a child anchored to the screen instead of to its parent
  // would miss the expected numbers.
  world.SetScreenSize({1000.0f, 800.0f});
  Node* root = world.CreateRoot("Root");
  RectTransform& r = root->rect();
  // With both anchors on one point, the anchor box has no extent and sizeDelta is the full size.
  // The point is the screen's lower-left corner, so anchoredPosition is the pivot's screen
  // position.
  r.anchorMin = r.anchorMax = {0.0f, 0.0f};
  r.pivot = pivot;
  // Moves the pivot by its own share of the size, which leaves the covered pixels unchanged. For
  // pivot (0.5, 0.5) this gives (300, 200), and 300 - 0.5 x 400 = 100, 200 - 0.5 x 300 = 50 is the
  // corner again.
  r.anchoredPosition = {100.0f + pivot.x * 400.0f, 50.0f + pivot.y * 300.0f};
  r.sizeDelta = {400.0f, 300.0f};
  return root;
}

struct PlacementCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
  Vec2 size;                  // expected RectSize
  Vec2 pivotOnScreen;         // expected WorldPosition
  Vec2 bottomLeft, topRight;  // expected corners on screen
};

// Root spans screen x 100..500, y 50..350.
const PlacementCase kPlacementCases[] = {
    {"point anchors at the centre",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {100, 60},
     {0, 0},
     {100, 60},
     {300, 200},
     {250, 170},
     {350, 230}},
    {"corner pivot with an offset",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {100, 60},
     {10, -20},
     {100, 60},
     {310, 180},
     {310, 180},
     {410, 240}},
    {"stretched over the parent",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {0, 0},
     {0, 0},
     {400, 300},
     {300, 200},
     {100, 50},
     {500, 350}},
    {"stretched with insets",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {-40, -20},
     {5, 0},
     {360, 280},
     {305, 200},
     {125, 60},
     {485, 340}},
    {"bar along the bottom edge",
     {0, 0},
     {1, 0},
     {0.5f, 0},
     {0, 50},
     {0, 10},
     {400, 50},
     {300, 60},
     {100, 60},
     {500, 110}},
    {"top right corner",
     {1, 1},
     {1, 1},
     {1, 1},
     {80, 40},
     {-10, -10},
     {80, 40},
     {490, 340},
     {410, 300},
     {490, 340}},
    // anchor box x 200..400 (root frame 100..300), y 150..300; reference = anchor box at the pivot.
    {"uneven anchors and pivot",
     {0.25f, 0.5f},
     {0.75f, 1},
     {0.2f, 0.8f},
     {10, -30},
     {3, 4},
     {210, 120},
     {243, 324},
     {201, 228},
     {411, 348}},
};

TEST(RectTransformPlacement, SizePositionAndCornersUnderARoot) {
  for (const PlacementCase& c : kPlacementCases) {
    SCOPED_TRACE(c.name);
    World world;
    Node* root = MakeRoot(world, {0.0f, 0.0f});
    Node* child = root->AddChild("Child");
    RectTransform& r = child->rect();
    r.anchorMin = c.anchorMin;
    r.anchorMax = c.anchorMax;
    r.pivot = c.pivot;
    r.sizeDelta = c.sizeDelta;
    r.anchoredPosition = c.anchoredPosition;

    // Size is the anchor box plus sizeDelta; the pivot is the point at the pivot's share of the
    // anchor box plus anchoredPosition. For "stretched with insets" that is 400 - 40 = 360 by 300
    // - 20 = 280, with the pivot at (300 + 5, 200). The left edge follows as 305 - 0.5 x 360 = 125
    // and the bottom as 200 - 0.5 x 280 = 60.
    ExpectNear(r.RectSize(), c.size, "size");
    ExpectNear(r.WorldPosition(), c.pivotOnScreen, "pivot");
    // Corners run clockwise from the bottom left. Nothing is turned here, so the two corners that
    // the table leaves out can be put together from the two it gives.
    const std::array<Vec2, 4> corners = r.WorldCorners();
    ExpectNear(corners[0], c.bottomLeft, "bottom left");
    ExpectNear(corners[1], {c.bottomLeft.x, c.topRight.y}, "top left");
    ExpectNear(corners[2], c.topRight, "top right");
    ExpectNear(corners[3], {c.topRight.x, c.bottomLeft.y}, "bottom right");
  }
}

TEST(RectTransformPlacement, ParentPivotIsTheOriginOfTheChildFrame) {
  // The same child under roots that differ only in their pivot: the root covers the same pixels,
  // so the child must land on the same pixels too.
  for (Vec2 rootPivot : {Vec2{0, 0}, Vec2{0.5f, 0.5f}, Vec2{1, 0.25f}}) {
    World world;
    Node* root = MakeRoot(world, rootPivot);
    // Confirms the premise first: with pivot (1, 0.25) the root's anchoredPosition is (500, 125),
    // yet its corner is still at (100, 50). Without this check a wrong root could be mistaken for
    // a wrong child.
    ExpectNear(root->rect().WorldCorners()[0], {100, 50}, "root bottom left");
    Node* child = root->AddChild("Child");
    child->rect().anchorMin = child->rect().anchorMax = {0.0f, 0.0f};
    child->rect().pivot = {0.0f, 0.0f};
    child->rect().sizeDelta = {50.0f, 50.0f};
    child->rect().anchoredPosition = {20.0f, 10.0f};
    // The child is anchored to the root's lower-left corner, so its pivot is (100 + 20, 50 + 10)
    // whatever the root's pivot is. Forgetting to take the root's pivot out of the anchor point
    // would shift the child for the second and third pivots only.
    ExpectNear(child->rect().WorldPosition(), {120, 60}, "child pivot");
    ExpectNear(child->rect().WorldCorners()[2], {170, 110}, "child top right");
  }
}

TEST(RectTransformPlacement, StretchedGrandchildFollowsItsParentsSize) {
  World world;
  Node* root = MakeRoot(world, {0.0f, 0.0f});
  Node* panel = root->AddChild("Panel");
  panel->rect().anchorMin = {0.0f, 0.0f};
  panel->rect().anchorMax = {0.5f, 1.0f};  // 200 x 300
  Node* inner = panel->AddChild("Inner");
  inner->rect().anchorMin = {0.0f, 0.0f};
  inner->rect().anchorMax = {1.0f, 1.0f};
  inner->rect().sizeDelta = {-20.0f, -20.0f};
  ExpectNear(inner->rect().RectSize(), {180, 280}, "inner size");
  // The panel covers x 100..300 and y 50..350, so its centre is (200, 200). The inner rect keeps
  // its default centre pivot and zero offset, and half of 180 x 280 off that centre gives (110,
  // 60).
  ExpectNear(inner->rect().WorldCorners()[0], {110, 60}, "inner bottom left");
  root->rect().sizeDelta = {600.0f, 300.0f};  // the panel widens to 300, the inner rect to 280
  ExpectNear(inner->rect().RectSize(), {280, 280}, "inner size after the root grows");
}

// A root has no parent rect, so the screen takes that place for its anchors. The second half
// changes the screen size without touching the root, whose far corner must follow.
TEST(RectTransformPlacement, RootsAreAnchoredToTheScreen) {
  World world;
  world.SetScreenSize({640.0f, 480.0f});
  Node* root = world.CreateRoot("Full");
  root->rect().anchorMin = {0.0f, 0.0f};
  root->rect().anchorMax = {1.0f, 1.0f};
  ExpectNear(root->rect().RectSize(), {640, 480}, "size");
  ExpectNear(root->rect().WorldPosition(), {320, 240}, "centre");
  world.SetScreenSize({800.0f, 600.0f});
  ExpectNear(root->rect().WorldCorners()[2], {800, 600}, "top right after resize");
}

// --- rotation and scale ----------------------------------------------------------------------

struct ChainFixture {
  World world;
  Node* root;
  Node* arm;
  Node* hand;
  // Each node adds one thing to the chain: the root a scale of 2, the arm a quarter turn, the hand
  // a scale of 0.5. The hand keeps its default anchors at the arm's centre, which is also the
  // arm's pivot, so its offset of 10 runs from that pivot along the turned x axis.
  ChainFixture() {
    world.SetScreenSize({1000.0f, 1000.0f});
    root = world.CreateRoot("Root");
    RectTransform& r = root->rect();
    r.anchorMin = r.anchorMax = r.pivot = {0.0f, 0.0f};
    r.sizeDelta = {500.0f, 500.0f};
    r.localScale = {2.0f, 2.0f, 1.0f};  // a canvas scale: one unit is two pixels
    arm = root->AddChild("Arm");
    arm->rect().anchorMin = arm->rect().anchorMax = {0.0f, 0.0f};
    arm->rect().sizeDelta = {100.0f, 40.0f};
    arm->rect().anchoredPosition = {100.0f, 0.0f};
    arm->rect().localEulerAngles = {0.0f, 0.0f, 90.0f};
    hand = arm->AddChild("Hand");
    hand->rect().sizeDelta = {20.0f, 10.0f};
    hand->rect().anchoredPosition = {10.0f, 0.0f};
    hand->rect().localScale = {0.5f, 0.5f, 1.0f};
  }
};

TEST(RectTransformChain, RotationAndScaleCompose) {
  ChainFixture f;
  // Arm pivot: root units (100, 0) -> pixels (200, 0). Its x axis points up on screen.
  ExpectNear(f.arm->rect().WorldPosition(), {200, 0}, "arm pivot");
  EXPECT_NEAR(f.arm->rect().WorldRotation(), 90.0f, kEps);
  ExpectNear(f.arm->rect().WorldScale(), {2, 2}, "arm scale");
  // Hand pivot: 10 units along the arm's x axis, two pixels per unit -> 20 pixels up.
  ExpectNear(f.hand->rect().WorldPosition(), {200, 20}, "hand pivot");
  ExpectNear(f.hand->rect().WorldScale(), {1, 1}, "hand scale");
  // The hand's 20 x 10 rect, turned a quarter: its local bottom left (-10, -5) maps to (+5, -10).
  const std::array<Vec2, 4> c = f.hand->rect().WorldCorners();
  ExpectNear(c[0], {205, 10}, "hand bottom left");
  ExpectNear(c[2], {195, 30}, "hand top right");
}

// The hand's angle is relative to the arm: 30 + 60 = 90, then 30 - 75 = -45. The second sum also
// fixes the range of the result, since the same direction could be written as 315.
TEST(RectTransformChain, RotationsAddUpAlongTheChain) {
  ChainFixture f;
  f.arm->rect().localEulerAngles.z = 30.0f;
  f.hand->rect().localEulerAngles.z = 60.0f;
  EXPECT_NEAR(f.hand->rect().WorldRotation(), 90.0f, kEps);
  f.hand->rect().localEulerAngles.z = -75.0f;
  EXPECT_NEAR(f.hand->rect().WorldRotation(), -45.0f, kEps);
}

// A flip in y looks the same as a flip in x with a half turn, so the sign could be reported on
// either axis. The test settles it on y: 2 x 0.5 = 1 and 2 x -0.5 = -1.
TEST(RectTransformChain, MirroredScaleIsReportedAsANegativeAxis) {
  ChainFixture f;
  f.arm->rect().localEulerAngles.z = 0.0f;
  f.hand->rect().localScale = {0.5f, -0.5f, 1.0f};
  ExpectNear(f.hand->rect().WorldScale(), {1, -1}, "mirrored scale");
}

TEST(RectTransformChain, ScreenPointToLocalRoundTrips) {
  ChainFixture f;
  f.arm->rect().localEulerAngles.z = 37.0f;
  f.hand->rect().localScale = {0.5f, 1.5f, 1.0f};
  const Affine2 m = f.hand->rect().WorldMatrix();
  // Local points are measured from the hand's pivot: the pivot itself, two opposite corners of the
  // 20 x 10 rect, and a point far outside it, because the conversion is not limited to the rect.
  for (Vec2 local : {Vec2{0, 0}, Vec2{-10, -5}, Vec2{10, 5}, Vec2{123.5f, -42.25f}}) {
    Vec2 back;
    // The out parameter only means something on success, so a failed conversion has to end the
    // test before the comparison.
    ASSERT_TRUE(f.hand->rect().ScreenPointToLocal(m.Apply(local), back));
    ExpectNear(back, local, "round trip");
  }
}

// A zero scale on the arm flattens the hand's matrix too, so it has no inverse. Even the hand's
// own pivot, which would otherwise be inside its rect, must then give no local point and no hit,
// instead of a division by zero.
TEST(RectTransformChain, ZeroScaleHasNoLocalPointAndContainsNothing) {
  ChainFixture f;
  f.arm->rect().localScale = {0.0f, 1.0f, 1.0f};
  Vec2 local;
  EXPECT_FALSE(f.hand->rect().ScreenPointToLocal(f.hand->rect().WorldPosition(), local));
  EXPECT_FALSE(f.hand->rect().ContainsScreenPoint(f.hand->rect().WorldPosition()));
}

TEST(RectTransformChain, ContainsRespectsRotationAndScale) {
  ChainFixture f;
  // The arm: 100 x 40 units, turned a quarter, two pixels per unit: 80 pixels wide, 200 tall,
  // centred on (200, 0).
  const RectTransform& arm = f.arm->rect();
  // Half extents around (200, 0) are 40 pixels across and 100 up and down. So 95 up is inside and
  // 105 is out, and 38 to the side is inside while 42 is out.
  EXPECT_TRUE(arm.ContainsScreenPoint({200, 95}));
  EXPECT_TRUE(arm.ContainsScreenPoint({238, -95}));
  EXPECT_FALSE(arm.ContainsScreenPoint({200, 105}));
  EXPECT_FALSE(arm.ContainsScreenPoint({290, 0}));  // inside the unturned rect, outside the turned one
  EXPECT_FALSE(arm.ContainsScreenPoint({242, 0}));
}

// The target is in screen pixels, but the stored offset is in the frame of a turned and scaled
// parent. The point has to go back through the arm's rotation and the root's scale before it can
// be kept as an offset.
TEST(RectTransformChain, SetWorldPositionPutsThePivotThere) {
  ChainFixture f;
  f.arm->rect().localEulerAngles.z = 25.0f;
  f.hand->rect().SetWorldPosition({321.0f, 123.0f});
  ExpectNear(f.hand->rect().WorldPosition(), {321, 123}, "hand pivot");
  EXPECT_NEAR(f.hand->rect().WorldRotation(), 25.0f, kEps);  // only the position changed
}

// --- reparenting -----------------------------------------------------------------------------

struct ReparentFixture {
  World world;
  Node* from;
  Node* to;
  Node* item;
  // The parents differ in rotation, scale, pivot and size, so a reparent that forgets one of them
  // shows up in the corners. Their scales are equal on both axes; unequal ones could shear the
  // item, and a rotation plus a scale cannot reproduce a shear.
  ReparentFixture() {
    world.SetScreenSize({1000.0f, 1000.0f});
    Node* root = world.CreateRoot("Root");
    root->rect().anchorMin = {0.0f, 0.0f};
    root->rect().anchorMax = {1.0f, 1.0f};
    from = root->AddChild("From");
    from->rect().sizeDelta = {300.0f, 300.0f};
    from->rect().anchoredPosition = {-150.0f, 100.0f};
    from->rect().localEulerAngles.z = 30.0f;
    from->rect().localScale = {1.5f, 1.5f, 1.0f};
    to = root->AddChild("To");
    to->rect().sizeDelta = {200.0f, 100.0f};
    to->rect().pivot = {0.0f, 1.0f};
    to->rect().anchoredPosition = {200.0f, -250.0f};
    to->rect().localEulerAngles.z = -45.0f;
    to->rect().localScale = {0.5f, 0.5f, 1.0f};
    item = from->AddChild("Item");
    item->rect().sizeDelta = {60.0f, 40.0f};
    item->rect().anchoredPosition = {20.0f, -10.0f};
    item->rect().localEulerAngles.z = 10.0f;
  }
};

TEST(RectTransformReparent, KeepingWorldPlacementKeepsTheCorners) {
  ReparentFixture f;
  const std::array<Vec2, 4> before = f.item->rect().WorldCorners();
  ASSERT_TRUE(f.item->SetParent(f.to, true));
  EXPECT_EQ(f.item->parent(), f.to);
  const std::array<Vec2, 4> after = f.item->rect().WorldCorners();
  // Four corners together cover position, rotation, scale and size in one comparison.
  for (size_t i = 0; i < 4; ++i) ExpectNear(after[i], before[i], "corner " + std::to_string(i));
  // On screen the item is turned by 30 + 10 = 40 degrees. Under a parent at -45 that takes a local
  // angle of 40 + 45 = 85, and going from scale 1.5 to 0.5 takes a local scale of 1.5 / 0.5 = 3.
  EXPECT_NEAR(f.item->rect().WorldRotation(), 40.0f, kEps);
  EXPECT_NEAR(f.item->rect().localEulerAngles.z, 85.0f, kEps);
  EXPECT_NEAR(f.item->rect().localScale.x, 3.0f, kEps);
}

TEST(RectTransformReparent, KeepingWorldPlacementWhenBecomingARoot) {
  ReparentFixture f;
  const std::array<Vec2, 4> before = f.item->rect().WorldCorners();
  ASSERT_TRUE(f.item->SetParent(nullptr, true));
  EXPECT_EQ(f.item->parent(), nullptr);
  // A node without a parent is owned by the world's list of roots, and it joins that list at the
  // end.
  EXPECT_EQ(f.world.roots().back().get(), f.item);
  const std::array<Vec2, 4> after = f.item->rect().WorldCorners();
  for (size_t i = 0; i < 4; ++i) ExpectNear(after[i], before[i], "corner " + std::to_string(i));
}

TEST(RectTransformReparent, KeepingLocalValuesMovesOnScreen) {
  ReparentFixture f;
  const Vec2 screenBefore = f.item->rect().WorldPosition();
  ASSERT_TRUE(f.item->SetParent(f.to, false));
  // Exact comparison, because without keeping the placement no arithmetic may touch the local
  // values.
  EXPECT_EQ(f.item->rect().anchoredPosition, (Vec2{20.0f, -10.0f}));
  EXPECT_EQ(f.item->rect().localEulerAngles.z, 10.0f);
  EXPECT_EQ(f.item->rect().localScale, (Vec3{1.0f, 1.0f, 1.0f}));
  // The two parents lie far apart, so the same local values must give a visibly different spot.
  // The rotation is now -45 + 10 = -35.
  EXPECT_GT(Vec2::Distance(f.item->rect().WorldPosition(), screenBefore), 1.0f);
  EXPECT_NEAR(f.item->rect().WorldRotation(), -35.0f, kEps);
}

// Making a node the child of itself or of its own descendant would cut the loop off from the root.
// Both calls must fail, log one error apiece and leave the tree as it was.
TEST(RectTransformReparent, RefusesToMoveUnderItself) {
  ReparentFixture f;
  Node* grandchild = f.item->AddChild("Grandchild");
  LogCapture log;
  EXPECT_FALSE(f.from->SetParent(grandchild));
  EXPECT_FALSE(f.from->SetParent(f.from));
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
  EXPECT_EQ(f.item->parent(), f.from);
  EXPECT_EQ(grandchild->parent(), f.item);
}

// --- resizing --------------------------------------------------------------------------------

struct ResizeCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot;
};

const ResizeCase kResizeCases[] = {
    {"centre pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}},
    {"bottom left pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}},
    {"uneven pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {1.0f, 0.25f}},
    {"stretched", {0.0f, 0.0f}, {1.0f, 1.0f}, {0.3f, 0.7f}},
    {"stretched one way", {0.1f, 0.5f}, {0.9f, 0.5f}, {0.5f, 0.0f}},
};

// SetSize may change sizeDelta only. The parent is 300 x 300, so with "stretched" anchors a size
// of 250 x 90 needs a sizeDelta of (-50, -210), while with point anchors it needs (250, 90)
// itself.
TEST(RectTransformResize, SetSizeKeepsThePivotPoint) {
  for (const ResizeCase& c : kResizeCases) {
    SCOPED_TRACE(c.name);
    ReparentFixture f;  // a rotated, scaled parent: the pivot must stay put on screen too
    RectTransform& r = f.item->rect();
    r.anchorMin = c.anchorMin;
    r.anchorMax = c.anchorMax;
    r.pivot = c.pivot;
    // Read after the anchors and pivot are set, since changing those moves the point by itself.
    const Vec2 pivotBefore = r.WorldPosition();
    const Vec2 anchoredBefore = r.anchoredPosition;
    r.SetSize({250.0f, 90.0f});
    ExpectNear(r.RectSize(), {250, 90}, "size");
    ExpectNear(r.WorldPosition(), pivotBefore, "pivot on screen");
    EXPECT_EQ(r.anchoredPosition, anchoredBefore);
    EXPECT_EQ(r.anchorMin, c.anchorMin);
    EXPECT_EQ(r.anchorMax, c.anchorMax);
  }
}

TEST(RectTransformResize, GrowingMovesTheEdgesByThePivotShare) {
  World world;
  Node* root = MakeRoot(world, {0.0f, 0.0f});
  Node* n = root->AddChild("N");
  n->rect().pivot = {0.25f, 1.0f};
  n->rect().sizeDelta = {100.0f, 100.0f};
  const std::array<Vec2, 4> before = n->rect().WorldCorners();
  n->rect().SetSize({140.0f, 60.0f});
  const std::array<Vec2, 4> after = n->rect().WorldCorners();
  // Width +40: left edge moves 40 x 0.25 out, right edge 40 x 0.75. Height -40: top stays.
  EXPECT_NEAR(after[0].x, before[0].x - 10.0f, kEps);
  EXPECT_NEAR(after[2].x, before[2].x + 30.0f, kEps);
  EXPECT_NEAR(after[2].y, before[2].y, kEps);
  // The pivot sits on the top edge, so the whole 40 lost in height comes off the bottom, which
  // moves up.
  EXPECT_NEAR(after[0].y, before[0].y + 40.0f, kEps);
}

}  // namespace
}  // namespace engine
