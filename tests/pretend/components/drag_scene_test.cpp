// The dragging components in small pretend-play scenes, played through the engine's pointer
// dispatch with scripted fingers: following the finger, lifting out of a holder, snapping back,
// dropping onto targets, rubbing over receivers, reacting while dragged over a target, two fingers
// at once, and what a dragged object saves.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "pretend/components/drag.h"
#include "pretend/components/ptd_scene_app.h"

namespace ptdtest {
namespace {

using vantrel::pretend::PtdDragCol;
using vantrel::pretend::PtdDragCounter;
using vantrel::pretend::PtdDragCounterReceiver;
using vantrel::pretend::PtdDragDrop;
using vantrel::pretend::PtdDraggable;
using vantrel::pretend::PtdDragSnapBack;
using vantrel::pretend::PtdDragStay;

// Wraps a coordinate pair in a function call so that it can stand inside a gtest macro. The
// preprocessor splits macro arguments at commas that are inside braces but not at those inside
// parentheses, so EXPECT_EQ(pos, engine::Vec2{-40, 0}) would reach the macro as three arguments.
engine::Vec2 V(float x, float y) {
  return {x, y};
}

// --- the plain drag ---------------------------------------------------------------------------------

std::string ToyInBox(const std::string& dragFields) {
  // The order of the nodes is what the index checks rest on. Lid follows Toy inside Box, so a toy
  // raised to the top of the box goes from index 0 to 1, and Other gives the objects root a second
  // child, so a lifted toy gets index 2. dragFields is pasted after a comma, so it must hold at
  // least one field or the JSON breaks.
  return NodeJson("Box", {-100, 200}, {300, 300}, R"({ "type": "Image" }, { "type": "PtdObject" })",
                  R"("children": [ )" +
                      NodeJson("Toy", {0, 0}, {100, 100},
                               R"({ "type": "Image" }, { "type": "PtdObject" }, { "type": "PtdDraggable", )" +
                                   dragFields + " }") +
                      ", " +
                      NodeJson("Lid", {0, 120}, {40, 40}, R"({ "type": "Image", "catchesTouches": false })") +
                      " ]") +
         ", " + NodeJson("Other", {200, -200}, {100, 100}, R"({ "type": "Image" }, { "type": "PtdObject" })");
}

// Stops the run five frames before the release to look at the toy while it is held, then lets the
// rest of the input play and looks again. The split is what tells the begin event and the busy
// state, which belong to the drag, from the end event, which must not be there until the finger
// lifts.
TEST(PtdDraggableScene, FollowsTheFingerOutOfItsHolderAndSendsItsEvents) {
  PtdSceneApp t;
  t.PlayScene(
      ToyInBox(R"("m_hasBeginEv": true, "m_beginEv": )" + Ev("toy", "ev_toy_begin") +
               R"(, "m_hasEndEv": true, "m_endEv": )" + Ev("toy", "ev_toy_end") +
               R"(, "m_beginDragSfx": { "m_sfxName": "pick" }, "m_endDragSfx": { "m_sfxName": "drop" })"));
  t.Start();
  engine::Node* toy = t.N("Canvas/Main/Objects/Box/Toy");
  auto* toyObj = t.Ptd(toy);
  ASSERT_NE(toyObj, nullptr);
  EXPECT_EQ(toyObj->Parent(), t.Ptd(t.Obj("Box")));
  const engine::Vec2 start = PtdSceneApp::ScreenOf(toy);

  const long up = t.input().Drag(t.Next(), {start, start + V(200, 0)}, 20);
  t.RunThrough(up - 5);
  EXPECT_TRUE(toyObj->IsInAction());
  EXPECT_TRUE(toy->GetBehaviour<PtdDraggable>()->HasDragged());
  // Lifted under the main root, drawn above the other objects, no longer held by the box.
  EXPECT_EQ(toy->parent(), t.N("Canvas/Main/Objects"));
  // The last child is the one drawn on top, and Other is already under the same root, so this
  // would fail if the lifted toy were put in front of it in the list.
  EXPECT_EQ(toy->parent()->children().back().get(), toy);
  EXPECT_EQ(toyObj->Parent(), nullptr);
  EXPECT_EQ(t.Count("ev_toy_begin"), 1u);
  EXPECT_EQ(t.Count("ev_toy_end"), 0u);
  t.RunInput();

  const engine::Vec2 end = PtdSceneApp::ScreenOf(toy);
  EXPECT_FLOAT_EQ(end.x - start.x, 200);
  EXPECT_FLOAT_EQ(end.y, start.y);
  EXPECT_FALSE(toyObj->IsInAction());
  EXPECT_EQ(t.Ids(), (std::vector<std::string>{"ev_toy_begin", "ev_toy_end"}));
  EXPECT_EQ(t.Plays("pick"), 1u);
  EXPECT_EQ(t.Plays("drop"), 1u);
  // It stays where it was let go.
  t.Frames(20);
  // Compares exactly rather than within a tolerance: a plain draggable has no glide, so 20 idle
  // frames must not shift it at all.
  EXPECT_EQ(PtdSceneApp::ScreenOf(toy), end);
}

// One combination of the two holder flags with the place it must lead to. The node's parent and
// the parent object are checked apart, because the first is a place in the scene tree and the
// second is the link between pretend objects.
struct HolderCase {
  const char* name;
  bool parentRemains;
  bool siblingRemains;
  const char* parentPath;  // the node the toy ends under
  size_t siblingIndex;     // its place there
  bool heldByBox;          // whether the box is still its parent object
};

// gtest finds this overload by the argument's type and uses it to show the parameter when a case
// fails, in place of a dump of the struct's bytes. It has to stay in the same namespace as
// HolderCase to be found.
void PrintTo(const HolderCase& c, std::ostream* os) {
  *os << c.name;
}

class PtdDraggableHolder : public ::testing::TestWithParam<HolderCase> {};

// Drags the toy 100 px down and checks its node parent, its index there and its parent object
// after the release. The last check measures on screen, not in local coordinates, since a toy that
// changed its parent has a local position in another frame while the finger's way is the same in
// all four cases.
TEST_P(PtdDraggableHolder, ParentAndSiblingFlagsDecideWhereTheDraggedNodeGoes) {
  const HolderCase& c = GetParam();
  PtdSceneApp t;
  t.PlayScene(ToyInBox(std::string(R"("m_parentRemains": )") + (c.parentRemains ? "true" : "false") +
                       R"(, "m_siblingRemains": )" + (c.siblingRemains ? "true" : "false")));
  t.Start();
  engine::Node* toy = t.N("Canvas/Main/Objects/Box/Toy");
  const engine::Vec2 start = PtdSceneApp::ScreenOf(toy);
  t.input().Drag(t.Next(), {start, start + V(0, -100)}, 10);
  t.RunInput();
  EXPECT_EQ(toy->parent(), t.N(c.parentPath));
  EXPECT_EQ(toy->SiblingIndex(), c.siblingIndex);
  EXPECT_EQ(t.Ptd(toy)->Parent() == t.Ptd(t.Obj("Box")), c.heldByBox);
  // Wherever it ends up, it followed the finger on screen.
  EXPECT_FLOAT_EQ(start.y - PtdSceneApp::ScreenOf(toy).y, 100);
}

// m_siblingRemains makes a difference only while the toy stays in its box: index 0 keeps it before
// Lid and index 1 puts it after. Once lifted it goes to the end of the root's list behind Box and
// Other, index 2, whichever value the flag has. The case names become part of the test names, so
// they must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Flags, PtdDraggableHolder,
    ::testing::Values(HolderCase{"Lifted", false, false, "Canvas/Main/Objects", 2, false},
                      HolderCase{"LiftedKeepsNoSiblingOrder", false, true, "Canvas/Main/Objects", 2, false},
                      HolderCase{"StaysInBoxOnTop", true, false, "Canvas/Main/Objects/Box", 1, true},
                      HolderCase{"StaysInBoxInPlace", true, true, "Canvas/Main/Objects/Box", 0, true}),
    [](const ::testing::TestParamInfo<HolderCase>& info) { return std::string(info.param.name); });

TEST(PtdDraggableScene, AnInactiveDraggableDoesNotMoveThoughTheGestureRuns) {
  PtdSceneApp t;
  t.PlayScene(ToyInBox(R"("m_isInactive": true, "m_hasBeginEv": true, "m_beginEv": )" +
                       Ev("toy", "ev_toy_begin") + R"(, "m_hasEndEv": true, "m_endEv": )" +
                       Ev("toy", "ev_toy_end") + R"(, "m_beginDragSfx": { "m_sfxName": "pick" })"));
  t.Start();
  engine::Node* toy = t.N("Canvas/Main/Objects/Box/Toy");
  const engine::Vec2 start = PtdSceneApp::ScreenOf(toy);
  t.input().Drag(t.Next(), {start, start + V(200, 0)}, 20);
  t.RunInput();
  // Shows that the component is still connected to the swipe start, so the checks below prove that
  // the inactive flag holds the toy back and not that the gesture had no listener.
  EXPECT_TRUE(t.Ptd(toy)->Gestures()->OnStartSwipeListeners.HasConnections());
  EXPECT_EQ(PtdSceneApp::ScreenOf(toy), start);
  EXPECT_EQ(toy->parent(), t.N("Canvas/Main/Objects/Box"));
  EXPECT_TRUE(t.Ids().empty());
  EXPECT_EQ(t.Plays("pick"), 0u);
}

// --- hit areas --------------------------------------------------------------------------------------

TEST(PtdTapArea, SmallPicturesGetAHitAreaOfAtLeastTheThresholdOnEachSide) {
  struct Row {
    const char* name;
    const char* component;
    engine::Vec2 picture;
    engine::Vec2 expected;
  };
  // Each side is raised to 50 on its own and a larger side is kept: 120 x 30 becomes 120 x 50, 30
  // x 80 becomes 50 x 80, and 140 x 90 stays as it is. The rows also go through four different
  // components, so the rule is checked for tapping, pressing and dragging alike.
  const std::vector<Row> rows = {
      {"Crumb", "PtdDraggable", {20, 20}, {50, 50}},
      {"Stick", "PtdTappable", {120, 30}, {120, 50}},
      {"Pole", "PtdPressable", {30, 80}, {50, 80}},
      {"Ball", "PtdDragSnapBack", {140, 90}, {140, 90}},
  };
  std::string objects;
  // Builds one object per row with a Pic child as the reference and a Hit child as the target. Hit
  // starts at 1 x 1, a size no row expects, so a matching size can only come from the component.
  // The objects stand 130 apart, at x = -200, -70, 60 and 190.
  for (size_t i = 0; i < rows.size(); ++i) {
    const std::string base = std::string("@Canvas/Main/Objects/") + rows[i].name;
    objects +=
        (i ? ", " : "") +
        NodeJson(rows[i].name, {-200.0f + 130.0f * static_cast<float>(i), 0}, {10, 10},
                 R"({ "type": "PtdObject" }, { "type": ")" + std::string(rows[i].component) + R"(", )" +
                     (std::string(rows[i].component) == "PtdTappable"
                          ? R"("m_tapData": [ { "m_eventId": "ev_x" } ], )"
                          : "") +
                     R"("m_tapArea": { "m_reference": ")" + base + R"(/Pic:Image", "m_target": ")" + base +
                     R"(/Hit:Image" } })",
                 R"("children": [ )" + NodeJson("Pic", {0, 0}, rows[i].picture, R"({ "type": "Image" })") +
                     ", " + NodeJson("Hit", {0, 0}, {1, 1}, R"({ "type": "Image" })") + " ]");
  }
  // An area with only one of its images set is left alone.
  objects +=
      ", " +
      NodeJson(
          "Half", {0, 300}, {10, 10},
          R"({ "type": "PtdObject" }, { "type": "PtdDraggable", "m_tapArea": { "m_target": "@Canvas/Main/Objects/Half/Hit:Image" } })",
          R"("children": [ )" + NodeJson("Hit", {0, 0}, {7, 9}, R"({ "type": "Image" })") + " ]");
  PtdSceneApp t;
  t.PlayScene(objects);
  t.Start();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(t.Obj(std::string(row.name) + "/Hit")->rect().RectSize(), row.expected);
    // The reference picture is only measured. If the minimum were applied to it as well, the 20 x
    // 20 crumb would be seen to grow.
    EXPECT_EQ(t.Obj(std::string(row.name) + "/Pic")->rect().RectSize(), row.picture);
  }
  // Both sides, 7 and 9, are far below the minimum of 50, so the size would have changed if an
  // area without a reference image were still processed.
  EXPECT_EQ(t.Obj("Half/Hit")->rect().RectSize(), V(7, 9));
}

// --- snapping back ----------------------------------------------------------------------------------

std::string CupOnShelf(const std::string& extraFields = "") {
  // extraFields is pasted straight after the value of m_beginEv, so a caller that passes any has
  // to begin with a comma. The cup sits at (50, 0) in the shelf's frame, a place that differs from
  // the centre, so a glide to the wrong frame or to zero would show in the home checks.
  return NodeJson("Shelf", {0, -200}, {400, 200}, R"({ "type": "Image" }, { "type": "PtdObject" })",
                  R"("children": [ )" +
                      NodeJson("Cup", {50, 0}, {100, 100},
                               R"({ "type": "Image" }, { "type": "PtdObject" },
                                  { "type": "PtdDragSnapBack", "m_snapBackDuration": 0.5, "m_hasBeginEv": true, "m_beginEv": )" +
                                   Ev("cup", "ev_cup_begin") + extraFields + " }") +
                      " ]");
}

// Follows one cup through held, gliding and home again. The glide lasts 0.5 s, which is 32 frames
// at the 16 frames per 0.25 s these tests count with, and the steps below are placed around that
// number: the second finger comes 8 frames into the glide, and the check for home comes after well
// over 32.
TEST(PtdDragSnapBackScene, GlidesHomeUnderItsShelfAndRefusesDragsMeanwhile) {
  PtdSceneApp t;
  t.PlayScene(CupOnShelf());
  t.Start();
  engine::Node* cup = t.N("Canvas/Main/Objects/Shelf/Cup");
  auto* cupObj = t.Ptd(cup);
  auto* snap = cup->GetBehaviour<PtdDragSnapBack>();
  const engine::Vec2 home = PtdSceneApp::Pos(cup);
  const engine::Vec2 start = PtdSceneApp::ScreenOf(cup);

  const long up = t.input().Drag(t.Next(), {start, start + V(0, 300)}, 15);
  t.RunThrough(up - 1);
  EXPECT_EQ(cup->parent(), t.N("Canvas/Main/Objects"));
  EXPECT_FLOAT_EQ(PtdSceneApp::ScreenOf(cup).y - start.y, 300);
  t.RunThrough(up);
  // Released: back under the shelf at once (same place on screen), gliding home, busy meanwhile.
  EXPECT_EQ(cup->parent(), t.N("Canvas/Main/Objects/Shelf"));
  EXPECT_EQ(cupObj->Parent(), t.Ptd(t.Obj("Shelf")));
  EXPECT_TRUE(cupObj->IsInAction());
  EXPECT_TRUE(snap->IsGliding());

  // A second finger-drag while it glides is refused: no event, and the glide goes on to the end.
  t.Frames(8);
  // Taken in mid-glide so that the second press lands where the cup is at that moment. The two
  // comparisons make sure it really is between the release point and its home; at either end the
  // refusal below would prove nothing.
  const engine::Vec2 during = PtdSceneApp::ScreenOf(cup);
  EXPECT_LT(during.y, start.y + 300);
  EXPECT_GT(during.y, start.y);
  const long up2 = t.input().Drag(t.Next(), {during, during + V(150, 0)}, 10);
  t.RunThrough(up2);
  EXPECT_EQ(t.Count("ev_cup_begin"), 1u);
  // The glide runs straight down, so x changes only if the refused drag, which goes 150 px to the
  // right, got hold of the cup.
  EXPECT_FLOAT_EQ(PtdSceneApp::ScreenOf(cup).x, start.x);  // it never moved sideways
  t.Frames(32);
  EXPECT_EQ(PtdSceneApp::Pos(cup), home);
  EXPECT_FALSE(cupObj->IsInAction());
  EXPECT_FALSE(snap->IsGliding());

  // Home again: dragging works once more.
  t.input().Drag(t.Next(), {start, start + V(-100, 0)}, 10);
  // Looks at the cup before the rest of the input is played: a second begin event and a move to
  // the left show that the finished glide has freed it. The run of 40 more frames after that
  // leaves room for the 32-frame glide home.
  t.RunThrough(t.Next() + 9);
  EXPECT_EQ(t.Count("ev_cup_begin"), 2u);
  EXPECT_LT(PtdSceneApp::ScreenOf(cup).x, start.x);
  t.RunInput(40);
  EXPECT_EQ(PtdSceneApp::Pos(cup), home);
}

// The timeline is fixed by frame offsets from f: finger 1 presses at f, moves through f + 10 and
// lifts at f + 40, while finger 2 taps at f + 20. The pointers need different ids, 1 and 2, so
// that the tap does not end the drag. Stopping at f + 25 falls between the tap and the release.
TEST(PtdDragSnapBackScene, ASecondFingerCanMoveTheHomeWhileTheFirstHoldsTheObject) {
  PtdSceneApp t;
  t.PlayScene(CupOnShelf(R"(, "m_setDefaultEv": )" + GlobalFilter("btn", "ev_cup_sethome")),
              Button("SetHome", {200, 400}, "btn", "ev_cup_sethome"));
  t.Start();
  engine::Node* cup = t.N("Canvas/Main/Objects/Shelf/Cup");
  const engine::Vec2 start = PtdSceneApp::ScreenOf(cup);
  // Finger 1 drags the cup 200 px up in ten steps and holds it there; finger 2 taps the button
  // meanwhile; finger 1 lets go later.
  const long f = t.Next();
  t.input().Pointer(f, 1, engine::PointerPhase::Down, start);
  for (int i = 1; i <= 10; ++i)
    t.input().Pointer(f + i, 1, engine::PointerPhase::Move, start + V(0, 20.0f * static_cast<float>(i)));
  t.input().Tap(f + 20, kCentre + V(200, 400), 2);
  t.input().Pointer(f + 40, 1, engine::PointerPhase::Up, start + V(0, 200));
  t.RunThrough(f + 25);
  ASSERT_EQ(t.Count("ev_cup_sethome"), 1u);
  EXPECT_EQ(cup->parent(), t.N("Canvas/Main/Objects"));
  // Read while the cup is under the main root. The comparison after the glide is valid because the
  // cup ends under that same root, so both positions are in one frame.
  const engine::Vec2 held = PtdSceneApp::Pos(cup);
  EXPECT_FLOAT_EQ(PtdSceneApp::ScreenOf(cup).y - start.y, 200);
  t.RunInput(40);
  // The cup was free (no parent object) when its home moved, so it glides to that spot under the
  // main root instead of back onto the shelf.
  EXPECT_EQ(cup->parent(), t.N("Canvas/Main/Objects"));
  EXPECT_EQ(t.Ptd(cup)->Parent(), nullptr);
  EXPECT_EQ(PtdSceneApp::Pos(cup), held);
  EXPECT_FALSE(t.Ptd(cup)->IsInAction());
}

// --- dropping onto one of several targets -------------------------------------------------------------

std::string BrushScene() {
  // m_dropTargets names TargetB before TargetA, while the scene creates TargetA first. A report
  // for TargetB therefore shows that the list decides and not the order of the nodes. The success
  // event is given only as the prefix ev_drop_, and the name of the target that was hit is added
  // to it, which gives ev_drop_TargetB.
  return NodeJson("Brush", {-200, 0}, {80, 80},
                  R"({ "type": "Image" }, { "type": "PtdObject" },
                     { "type": "PtdDragCol", "m_snapBackDuration": 0.25,
                       "m_dropTargets": ["@Canvas/Main/TargetB", "@Canvas/Main/TargetA"],
                       "m_successDropEv": )" +
                      Ev("brush", "ev_drop_") + R"(, "m_snapBackEv": )" +
                      GlobalFilter("btn", "ev_brush_home") + R"(, "m_hasEndEv": true, "m_endEv": )" +
                      Ev("brush", "ev_brush_end") + " }") +
         ", " + Button("GoHome", {0, 400}, "btn", "ev_brush_home");
}
// Two targets with the same left edge, so the brush reaches both in the same update.
std::string Targets() {
  // Both targets are 200 wide around x = 100, so they begin at x = 0. In height they cover -100 to
  // 100 and -50 to 150, and the brush, 80 tall around y = 0, overlaps both of them. Moving either
  // target sideways would let one be reached first and the list order would no longer be tested.
  return NodeJson("TargetA", {100, 0}, {200, 200}, "") + ", " +
         NodeJson("TargetB", {100, 50}, {200, 200}, "");
}

TEST(PtdDragColScene, ReportsOnlyTheFirstTargetInListOrderAndStaysLockedUntilSentHome) {
  PtdSceneApp t;
  t.PlayScene(BrushScene(), Targets());
  t.Start();
  engine::Node* brush = t.Obj("Brush");
  auto* col = brush->GetBehaviour<PtdDragCol>();
  const engine::Vec2 home = PtdSceneApp::Pos(brush);
  const engine::Vec2 start = PtdSceneApp::ScreenOf(brush);

  // 20 px steps to the right: the brush's right edge touches both targets' left edge (x = 0) when its
  // centre reaches -40, and it is dropped right there.
  t.input().Drag(t.Next(), {start, start + V(300, 0)}, 15);
  t.RunInput();
  EXPECT_EQ(t.Ids(), (std::vector<std::string>{"ev_drop_TargetB", "ev_brush_end"}));
  // The brush starts at x = -200, so it gets to -40 after 8 of the 15 steps. The finger goes on to
  // x = 100, and the brush staying at -40 shows that the drop ended the following and not the
  // release.
  EXPECT_EQ(PtdSceneApp::Pos(brush), V(-40, 0));
  EXPECT_TRUE(col->IsLocked());
  EXPECT_FALSE(t.Ptd(brush)->IsInAction());

  // Locked: a new drag moves nothing and reports nothing.
  const engine::Vec2 dropped = PtdSceneApp::ScreenOf(brush);
  t.input().Drag(t.Next(), {dropped, dropped + V(0, 200)}, 10);
  t.RunInput(5);
  EXPECT_EQ(PtdSceneApp::Pos(brush), V(-40, 0));
  EXPECT_EQ(t.Ids().size(), 2u);

  // The snap-back event: the glide starts in the frame after the one the event arrived in.
  const long tap = t.input().Tap(t.Next(), kCentre + V(0, 400));
  t.RunThrough(tap);
  ASSERT_EQ(t.Count("ev_brush_home"), 1u);
  EXPECT_FALSE(t.Ptd(brush)->IsInAction());
  EXPECT_FALSE(col->IsGliding());
  t.Frames(1);
  EXPECT_TRUE(t.Ptd(brush)->IsInAction());
  EXPECT_TRUE(col->IsGliding());
  // The lock outlives the start of the glide and is gone once the brush is home. The 20 frames
  // that follow cover the 0.25 s glide, which takes 16.
  EXPECT_TRUE(col->IsLocked());
  t.Frames(20);
  EXPECT_EQ(PtdSceneApp::Pos(brush), home);
  EXPECT_FALSE(col->IsLocked());
  EXPECT_FALSE(t.Ptd(brush)->IsInAction());

  // Free again: it can be dropped once more.
  t.input().Drag(t.Next(), {start, start + V(300, 0)}, 15);
  t.RunInput();
  EXPECT_EQ(t.Count("ev_drop_TargetB"), 2u);
  EXPECT_EQ(t.Count("ev_drop_TargetA"), 0u);
}

// --- rubbing over receivers -----------------------------------------------------------------------

std::string Receiver(const std::string& name, engine::Vec2 pos, const std::string& who) {
  // who names the event ids, and the count is added to the id given for m_evOnCounter, so for baby
  // the events are ev_baby_count1 and ev_baby_count2. The maximum is 2 and tw_count is the 0.25 s
  // tween that the sponge names in m_tweenCount; it sets the pace of the counting.
  return NodeJson(name, pos, {100, 100},
                  R"({ "type": "Image", "catchesTouches": false }, { "type": "PtdObject" },
                     { "type": "PtdDragCounterReceiver", "m_maxCounter": 2, "m_evOnCounter": )" +
                      Ev(who, "ev_" + who + "_count") + R"(, "m_evExceedCounter": )" +
                      Ev(who, "ev_" + who + "_full") + R"(, "m_evResetCount": [ )" +
                      GlobalFilter("btn", "ev_reset") + R"( ] }, )" + WaitTween("tw_count", 0.25f));
}

std::string SpongeScene() {
  // The sponge is 220 wide around x = 50 and so spans -60 to 160, while the two receivers together
  // span -50 to 150. One move up by 300 puts it over both at once, which the check on the number
  // of rub sounds depends on.
  return Receiver("Baby", {0, 0}, "baby") + ", " + Receiver("Duck", {100, 0}, "duck") + ", " +
         NodeJson("Sponge", {50, -300}, {220, 100},
                  R"({ "type": "Image" }, { "type": "PtdObject" },
                     { "type": "PtdDragCounter", "m_snapBackDuration": 0.25, "m_tweenCount": "tw_count",
                       "m_targets": ["@Canvas/Main/Objects/Baby:PtdDragCounterReceiver", "@Canvas/Main/Objects/Duck:PtdDragCounterReceiver"],
                       "m_sfxs": [ { "m_sfxName": "rub" } ], "m_onAllCounterDoneEv": )" +
                      Ev("sponge", "ev_all_clean") + " }") +
         ", " + Button("Reset", {-250, 400}, "btn", "ev_reset");
}

// Up onto the receivers, then back and forth over both of them for about four seconds.
std::vector<engine::Vec2> RubPath(engine::Vec2 start) {
  std::vector<engine::Vec2> path{start, start + engine::Vec2{0, 300}};
  // Swings between 30 px right and 30 px left of the start. At the far right the sponge's left
  // edge is at -30, still over Baby, which ends at 50; at the far left its right edge is at 130,
  // still over Duck, which begins at 50. Neither receiver is ever left during the rub.
  for (int i = 0; i < 20; ++i) path.push_back(start + engine::Vec2{i % 2 ? -30.0f : 30.0f, 300});
  return path;
}

// Rubs long enough for both receivers to fill up, then checks in turn the events, their spacing in
// frames, their order and the sponge's state after the release. At last it resets the receivers
// and rubs again. The drag takes 250 steps, against the 32 frames that two count tweens need one
// after the other.
TEST(PtdDragCounterScene, ASpongeRubbedOverTwoReceiversCountsOncePerCountTweenAndFinishesOnce) {
  PtdSceneApp t;
  t.PlayScene(SpongeScene());
  t.Start();
  engine::Node* sponge = t.Obj("Sponge");
  auto* counter = sponge->GetBehaviour<PtdDragCounter>();
  const engine::Vec2 start = PtdSceneApp::ScreenOf(sponge);
  const std::vector<engine::Vec2> path = RubPath(start);
  const long up = t.input().Drag(t.Next(), path, 250);
  t.RunThrough(up - 1);
  const engine::Vec2 beforeRelease = PtdSceneApp::Pos(sponge);
  t.RunInput(30);

  for (const char* who : {"baby", "duck"}) {
    SCOPED_TRACE(who);
    const std::string id = std::string("ev_") + who;
    ASSERT_EQ(t.Count(id + "_count1"), 1u);
    ASSERT_EQ(t.Count(id + "_count2"), 1u);
    EXPECT_EQ(t.Count(id + "_count3"), 0u);
    EXPECT_EQ(t.Count(id + "_full"), 1u);
    // The second count waits for the first count tween (0.25 s = 16 frames) to finish.
    EXPECT_GE(t.FramesOf(id + "_count2")[0] - t.FramesOf(id + "_count1")[0], 16);
    // Full once the last count tween has finished, not when the last count was made.
    EXPECT_GE(t.FramesOf(id + "_full")[0] - t.FramesOf(id + "_count2")[0], 16);
  }
  ASSERT_EQ(t.Count("ev_all_clean"), 1u);
  EXPECT_GE(t.FramesOf("ev_all_clean")[0], t.FramesOf("ev_baby_full")[0]);
  EXPECT_GE(t.FramesOf("ev_all_clean")[0], t.FramesOf("ev_duck_full")[0]);
  // ...and after both full events, also when they arrive in the same frame.
  const std::vector<std::string> ids = t.Ids();
  // find gives the end of the list for an id that is not there, so a full event that never came
  // gets an index behind ev_all_clean and the comparison fails instead of passing. The frame
  // checks above allow equal frames; these indexes settle the order within one frame.
  const auto at = [&ids](const char* id) { return std::find(ids.begin(), ids.end(), id) - ids.begin(); };
  EXPECT_GT(at("ev_all_clean"), at("ev_baby_full"));
  EXPECT_GT(at("ev_all_clean"), at("ev_duck_full"));
  EXPECT_TRUE(counter->IsDone());
  // The sponge covers both receivers, so both count in the same updates: one rub sound per update.
  EXPECT_EQ(t.Plays("rub"), 2u);
  // Done: the release leaves the sponge where it is, still busy.
  EXPECT_EQ(PtdSceneApp::Pos(sponge), beforeRelease);
  EXPECT_TRUE(t.Ptd(sponge)->IsInAction());

  // A reset returns the receivers to counting: a new rub counts from 1 again.
  t.input().Tap(t.Next(), kCentre + V(-250, 400));
  t.RunInput();
  // The reset goes to the receivers, and the counter's done state follows from them: the sponge
  // has no reset event of its own in this scene, yet it can be dragged and can count again.
  EXPECT_FALSE(counter->IsDone());
  EXPECT_EQ(t.Obj("Baby")->GetBehaviour<PtdDragCounterReceiver>()->Counter(), 0);
  const engine::Vec2 now = PtdSceneApp::ScreenOf(sponge);
  t.input().Drag(t.Next(), {now, now + V(-30, 0), now + V(30, 0)}, 20);
  t.RunInput(40);
  EXPECT_EQ(t.Count("ev_baby_count1"), 2u);
  EXPECT_EQ(t.Count("ev_duck_count1"), 2u);
}

// The sponge moves 20 px a step and its top edge meets the receivers after 200 px, at step 10.
// That leaves about five steps before the finger stops, too few for the 16 frames of the first
// count tween, so the first count is made and the second is not. With a much slower drag
// ev_baby_count2 would come as well.
TEST(PtdDragCounterScene, LeftBeforeItIsFullItGlidesHome) {
  PtdSceneApp t;
  t.PlayScene(SpongeScene());
  t.Start();
  engine::Node* sponge = t.Obj("Sponge");
  const engine::Vec2 home = PtdSceneApp::Pos(sponge);
  const engine::Vec2 start = PtdSceneApp::ScreenOf(sponge);
  t.input().Drag(t.Next(), {start, start + V(0, 300)}, 15);
  t.RunInput(40);
  EXPECT_EQ(t.Count("ev_baby_count1"), 1u);
  EXPECT_EQ(t.Count("ev_baby_count2"), 0u);
  EXPECT_EQ(t.Count("ev_all_clean"), 0u);
  EXPECT_EQ(PtdSceneApp::Pos(sponge), home);
  EXPECT_FALSE(t.Ptd(sponge)->IsInAction());
}

// --- one drop target, glide home on failure -------------------------------------------------------

struct DropCase {
  // A release with the place the cookie must end at. The node path, the position and the parent
  // object are separate fields because they do not go together: a hit with m_snapBackOnSuccess
  // returns to the home coordinates but stays under the objects root, held by no tray.
  const char* name;
  bool onTarget;
  bool snapBackOnSuccess;
  const char* parentPath;  // where the cookie ends
  bool atHome;             // at its home position (in that parent's frame)
  bool heldByTray;
  size_t successEvents;
};

void PrintTo(const DropCase& c, std::ostream* os) {
  *os << c.name;
}

class PtdDragDropScene : public ::testing::TestWithParam<DropCase> {};

// The cookie is at (0, 0) in the tray. Tray2 holds a child named Slot, so that after the change of
// parent the new parent object and the node the cookie goes under are two different things and can
// be checked apart.
std::string CookieScene(bool snapBackOnSuccess) {
  return NodeJson(
             "Tray", {-150, -300}, {200, 200}, R"({ "type": "Image" }, { "type": "PtdObject" })",
             R"("children": [ )" +
                 NodeJson(
                     "Cookie", {0, 0}, {80, 80},
                     R"({ "type": "Image" }, { "type": "PtdObject" },
                                  { "type": "PtdDragDrop", "m_dropTarget": "@Canvas/Main/Plate", "m_snapBackDuration": 0.25,
                                    "m_hasSuccessDropEv": true, "m_successDropEv": )" +
                         Ev("cookie", "ev_cookie_plated") + R"(, "m_snapBackOnSuccess": )" +
                         (snapBackOnSuccess ? "true" : "false") +
                         R"(, "m_hasChangeParentEv": true, "m_changeParentEv": )" +
                         GlobalFilter("btn", "ev_new_home") +
                         R"(, "m_newParent": "@Canvas/Main/Objects/Tray2:PtdObject", "m_newRectArea": "@Canvas/Main/Objects/Tray2/Slot" })") +
                 " ]") +
         ", " +
         NodeJson("Tray2", {150, -300}, {200, 200}, R"({ "type": "Image" }, { "type": "PtdObject" })",
                  R"("children": [ )" + NodeJson("Slot", {0, 40}, {100, 100}, "") + " ]") +
         ", " + Button("NewHome", {250, 400}, "btn", "ev_new_home");
}

TEST_P(PtdDragDropScene, ReleaseOverTheTargetOrElsewhere) {
  const DropCase& c = GetParam();
  PtdSceneApp t;
  t.PlayScene(CookieScene(c.snapBackOnSuccess), NodeJson("Plate", {150, 200}, {200, 200}, ""));
  t.Start();
  engine::Node* cookie = t.N("Canvas/Main/Objects/Tray/Cookie");
  const engine::Vec2 start = PtdSceneApp::ScreenOf(cookie);
  // Onto the middle of the plate (300 right, 500 up) or away.
  const engine::Vec2 to = c.onTarget ? start + V(300, 500) : start + V(-100, 150);
  const long up = t.input().Drag(t.Next(), {start, to}, 20);
  t.RunThrough(up - 1);
  // Taken one frame before the release, under the objects root. It serves as the expected value
  // for the hit that stays put, where the parent does not change afterwards.
  const engine::Vec2 released = PtdSceneApp::Pos(cookie);
  t.RunInput(30);
  EXPECT_EQ(t.Count("ev_cookie_plated"), c.successEvents);
  EXPECT_EQ(cookie->parent(), t.N(c.parentPath));
  EXPECT_EQ(t.Ptd(cookie)->Parent() == t.Ptd(t.Obj("Tray")), c.heldByTray);
  EXPECT_EQ(PtdSceneApp::Pos(cookie), c.atHome ? V(0, 0) : released);
  EXPECT_FALSE(t.Ptd(cookie)->IsInAction());
}

// After a miss the cookie goes back into the tray and is held by it. After a hit it stays out of
// the tray in both cases. With the glide it ends at (0, 0) of the objects root and not of the
// tray, since the home position is reused as plain numbers in the frame it is in then.
INSTANTIATE_TEST_SUITE_P(
    Cases, PtdDragDropScene,
    ::testing::Values(
        DropCase{"MissGoesBackIntoTheTray", false, false, "Canvas/Main/Objects/Tray", true, true, 0},
        DropCase{"HitStaysWhereReleased", true, false, "Canvas/Main/Objects", false, false, 1},
        DropCase{"HitGlidesHomeOutsideTheTray", true, true, "Canvas/Main/Objects", true, false, 1}),
    [](const ::testing::TestParamInfo<DropCase>& info) { return std::string(info.param.name); });

// Changes the home before any drag and then misses the plate on purpose, because a miss is what
// sends the cookie home. Its place is checked twice: the node ends under Slot, the m_newRectArea,
// while the parent object is Tray2, the m_newParent.
TEST(PtdDragDropSceneHome, TheChangeParentEventGivesItANewHome) {
  PtdSceneApp t;
  t.PlayScene(CookieScene(false), NodeJson("Plate", {150, 200}, {200, 200}, ""));
  t.Start();
  engine::Node* cookie = t.N("Canvas/Main/Objects/Tray/Cookie");
  auto* drop = cookie->GetBehaviour<PtdDragDrop>();
  t.input().Tap(t.Next(), kCentre + V(250, 400));
  t.RunInput();
  EXPECT_EQ(drop->OriginParent(), t.Ptd(t.Obj("Tray2")));
  // A miss now glides it into the new home's area, to the position it had when the event came.
  const engine::Vec2 start = PtdSceneApp::ScreenOf(cookie);
  t.input().Drag(t.Next(), {start, start + V(-100, 150)}, 20);
  t.RunInput(30);
  EXPECT_EQ(cookie->parent(), t.N("Canvas/Main/Objects/Tray2/Slot"));
  EXPECT_EQ(t.Ptd(cookie)->Parent(), t.Ptd(t.Obj("Tray2")));
  EXPECT_EQ(PtdSceneApp::Pos(cookie), V(0, 0));
  EXPECT_EQ(t.Count("ev_cookie_plated"), 0u);
}

// --- reacting while dragged over a target -----------------------------------------------------------

std::string WandScene() {
  // tw_glow belongs to the pumpkin and lasts 0.25 s, or 16 frames. The wand names it in
  // m_onCollidingTweenId, and while it runs no further hit is counted, so this duration sets the
  // smallest distance between two hits.
  return NodeJson("Pumpkin", {0, 0}, {150, 150},
                  R"({ "type": "Image", "catchesTouches": false }, { "type": "PtdObject" }, )" +
                      WaitTween("tw_glow", 0.25f)) +
         ", " +
         NodeJson("Wand", {0, -300}, {60, 60},
                  R"({ "type": "Image" }, { "type": "PtdObject" },
                     { "type": "PtdDragStay", "m_target": "@Canvas/Main/Objects/Pumpkin:PtdObject", "m_onCollidingTweenId": "tw_glow",
                       "m_maxCount": 3, "m_hasCounterEv": true, "m_onIncrementedEv": )" +
                      Ev("wand", "ev_wand_hit") + R"(, "m_hasExceedMaxEv": true, "m_onExceedMaxEv": )" +
                      Ev("wand", "ev_wand_max") + R"(, "m_onResetEv": [ )" +
                      GlobalFilter("btn", "ev_wand_reset") + " ] }") +
         ", " + Button("Reset", {-250, 400}, "btn", "ev_wand_reset");
}

// The wand is 60 wide and swings 40 px to either side, so its edges reach 70 at most and stay
// within the pumpkin's 75. It never leaves the target, which means the gaps between hits come from
// the running tween and not from entering again.
TEST(PtdDragStayScene, CountsOnlyWhileTheTargetIsNotReactingAndStopsAtItsMaximumUntilReset) {
  PtdSceneApp t;
  t.PlayScene(WandScene());
  t.Start();
  engine::Node* wand = t.Obj("Wand");
  auto* stay = wand->GetBehaviour<PtdDragStay>();
  const engine::Vec2 start = PtdSceneApp::ScreenOf(wand);
  std::vector<engine::Vec2> path{start, start + V(0, 300)};
  for (int i = 0; i < 16; ++i) path.push_back(start + V(i % 2 ? -40.0f : 40.0f, 300));
  t.input().Drag(t.Next(), path, 200);
  t.RunInput();

  const std::vector<long> hits = t.FramesOf("ev_wand_hit");
  ASSERT_EQ(hits.size(), 3u);
  for (size_t i = 1; i < hits.size(); ++i) EXPECT_GE(hits[i] - hits[i - 1], 16);
  ASSERT_EQ(t.Count("ev_wand_max"), 1u);
  // The maximum event comes in the same frame as the third hit. This differs from the receivers of
  // the sponge, whose full event waits until the last count tween has finished.
  EXPECT_EQ(t.FramesOf("ev_wand_max")[0], hits.back());
  EXPECT_EQ(stay->Counter(), 3);
  // It stays where it was let go (no glide home).
  EXPECT_FALSE(t.Ptd(wand)->IsInAction());

  t.input().Tap(t.Next(), kCentre + V(-250, 400));
  t.RunInput();
  EXPECT_EQ(stay->Counter(), 0);
  const engine::Vec2 now = PtdSceneApp::ScreenOf(wand);
  t.input().Drag(t.Next(), {now, now + V(40, 0), now + V(-40, 0)}, 20);
  t.RunInput();
  // Three hits from the first drag and one from this short one. A fourth hit is possible only
  // because the reset brought the counter back from its maximum of 3.
  EXPECT_EQ(t.Count("ev_wand_hit"), 4u);
}

// --- a quick throw ----------------------------------------------------------------------------------

// Thrown in two pointer samples, an object lands in the update that starts its drag (the start makes
// up the way the finger went before it), and what a move tests is tested right there: the drop target
// it lands on, the receivers it lands on, the target it lands on.
struct ThrowCase {
  // One throw and what it must set off. The scene parts are held as function pointers, so the JSON
  // is built inside the test that uses it.
  const char* name;
  std::string (*objects)();
  std::string (*others)();
  const char* object;
  engine::Vec2 throwBy;
  const char* event;  // sent once where it lands
  bool staysThere;    // still where it landed after the release
};

void PrintTo(const ThrowCase& c, std::ostream* os) {
  *os << c.name;
}

std::string Nothing() {
  return "";
}

class PtdDragThrow : public ::testing::TestWithParam<ThrowCase> {};

TEST_P(PtdDragThrow, WhatTheObjectLandsOnIsTestedWhereItLands) {
  const ThrowCase& c = GetParam();
  PtdSceneApp t;
  t.PlayScene(c.objects(), c.others());
  t.Start();
  engine::Node* obj = t.Obj(c.object);
  const engine::Vec2 start = PtdSceneApp::ScreenOf(obj);
  // With two steps the finger makes half the way in the first sample. There none of the three
  // objects touches anything yet: the brush's right edge is at x = -10, short of the targets at 0.
  // The overlap appears only at the landing point, so a component that tested the place before the
  // move would report nothing.
  t.input().Drag(t.Next(), {start, start + c.throwBy}, 2);
  t.RunInput(30);
  EXPECT_EQ(t.Count(c.event), 1u);
  if (c.staysThere) {
    EXPECT_NEAR(PtdSceneApp::ScreenOf(obj).x, start.x + c.throwBy.x, 1e-3f);
    EXPECT_NEAR(PtdSceneApp::ScreenOf(obj).y, start.y + c.throwBy.y, 1e-3f);
  }
}

// The thrown brush ends at x = 100, where the finger stopped, and not at the targets' edge as in
// the slow drag, because no update falls in between. The sponge is the one that does not stay: a
// single count leaves the receivers unfilled, so the release sends it home.
INSTANTIATE_TEST_SUITE_P(
    Components, PtdDragThrow,
    ::testing::Values(
        ThrowCase{"DropTarget", BrushScene, Targets, "Brush", {300, 0}, "ev_drop_TargetB", true},
        ThrowCase{"Receivers", SpongeScene, Nothing, "Sponge", {0, 300}, "ev_baby_count1", false},
        ThrowCase{"ReactionTarget", WandScene, Nothing, "Wand", {0, 300}, "ev_wand_hit", true}),
    [](const ::testing::TestParamInfo<ThrowCase>& info) { return std::string(info.param.name); });

// --- two fingers ----------------------------------------------------------------------------------

TEST(PtdDraggableScene, TwoFingersDragTwoObjectsAtOnceIndependently) {
  PtdSceneApp t;
  t.PlayScene(NodeJson("Left", {-150, 0}, {100, 100},
                       R"({ "type": "Image" }, { "type": "PtdObject" }, { "type": "PtdDraggable" })") +
              ", " +
              NodeJson("Right", {150, 0}, {100, 100},
                       R"({ "type": "Image" }, { "type": "PtdObject" }, { "type": "PtdDraggable" })"));
  t.Start();
  engine::Node* left = t.Obj("Left");
  engine::Node* right = t.Obj("Right");
  const engine::Vec2 l0 = PtdSceneApp::ScreenOf(left);
  const engine::Vec2 r0 = PtdSceneApp::ScreenOf(right);
  const long f = t.Next();
  t.input().Drag(f, {l0, l0 + V(0, 200)}, 20, 1);
  t.input().Drag(f + 3, {r0, r0 + V(0, -300)}, 30, 2);
  t.RunThrough(f + 15);
  EXPECT_TRUE(t.Ptd(left)->IsInAction());
  EXPECT_TRUE(t.Ptd(right)->IsInAction());
  t.RunInput();
  EXPECT_FLOAT_EQ(PtdSceneApp::ScreenOf(left).y - l0.y, 200);
  EXPECT_FLOAT_EQ(r0.y - PtdSceneApp::ScreenOf(right).y, 300);
  EXPECT_FLOAT_EQ(PtdSceneApp::ScreenOf(left).x, l0.x);
  EXPECT_FLOAT_EQ(PtdSceneApp::ScreenOf(right).x, r0.x);
  EXPECT_FALSE(t.Ptd(left)->IsInAction());
  EXPECT_FALSE(t.Ptd(right)->IsInAction());
}

// --- what a dragged object saves ------------------------------------------------------------------

TEST(PtdDraggableScene, ADraggedObjectSavesOnlyItsPlaceAndComesBackThere) {
  PtdSceneApp t;
  t.PlayScene(NodeJson(
      "Toy", {-100, 0}, {100, 100},
      R"({ "type": "Image" }, { "type": "PtdObject", "m_isSaveable": true }, { "type": "PtdDraggable" })"));
  t.Start();
  engine::Node* toy = t.Obj("Toy");
  const engine::Vec2 start = PtdSceneApp::ScreenOf(toy);
  t.input().Drag(t.Next(), {start, start + V(150, 100)}, 25);
  t.RunInput();
  const engine::Vec2 moved = PtdSceneApp::Pos(toy);
  ASSERT_NE(moved, V(-100, 0));

  // Leaving the scene is what gets the toy's place written. The app is then stopped and the same
  // object is started again, so the stored data is still there when the scene is built anew.
  t.Controller()->ToScene("other");
  t.Frames(2);
  ASSERT_NE(t.N("Canvas/Main/Spy"), nullptr);
  EXPECT_EQ(t.Obj("Toy"), nullptr);
  ASSERT_TRUE(t.DataExists("ptddata.txt"));
  t.Stop();

  PtdSceneApp& again = t;
  again.Start();
  // The exact list shows that nothing about the drag is stored, just the position and the place in
  // the tree. A new saved key for dragged objects has to be added here.
  EXPECT_EQ(again.SavedKeys("Toy"), (std::vector<std::string>{"x", "y", "parent", "in_root", "sibling"}));
  const engine::Vec2 restored = PtdSceneApp::Pos(again.Obj("Toy"));
  // Positions come back as whole numbers cut toward zero, not rounded: 12.7 would return as 12 and
  // -12.7 as -12.
  EXPECT_EQ(restored.x, static_cast<float>(static_cast<int>(moved.x)));
  EXPECT_EQ(restored.y, static_cast<float>(static_cast<int>(moved.y)));
}

// --- a toy left mid-air -----------------------------------------------------------------------------

// A saveable cup that glides home onto its shelf, and a saveable cookie that glides home into its tray
// unless it is let go over the plate.
std::string MidAirScene() {
  return NodeJson("Shelf", {-150, -200}, {250, 200}, R"({ "type": "Image" }, { "type": "PtdObject" })",
                  R"("children": [ )" +
                      NodeJson("Cup", {50, 0}, {100, 100},
                               R"({ "type": "Image" }, { "type": "PtdObject", "m_isSaveable": true },
                                  { "type": "PtdDragSnapBack", "m_snapBackDuration": 0.5 })") +
                      " ]") +
         ", " +
         NodeJson("Tray", {150, -300}, {200, 200}, R"({ "type": "Image" }, { "type": "PtdObject" })",
                  R"("children": [ )" +
                      NodeJson("Cookie", {0, 0}, {80, 80},
                               R"({ "type": "Image" }, { "type": "PtdObject", "m_isSaveable": true },
                                  { "type": "PtdDragDrop", "m_dropTarget": "@Canvas/Main/Plate", "m_snapBackDuration": 0.5 })") +
                      " ]");
}

// One way of leaving the scene in the middle of an action, with the place the object must have
// when it returns. restsIn is about the node tree and heldBy about the parent object.
struct MidAirCase {
  const char* name;
  const char* mover;    // path below Canvas/Main/Objects
  engine::Vec2 move;    // of the finger, in 10 steps
  int glideFrames;      // < 0: still held when the scene is left; else let go this many frames before
  const char* restsIn;  // the node it comes back under, below Canvas/Main/Objects ("": Objects itself)
  const char* heldBy;   // its parent object then ("": none)
  bool atHome;          // at its authored position; else where the finger left it
};

void PrintTo(const MidAirCase& c, std::ostream* os) {
  *os << c.name;
}

class PtdDragMidAir : public ::testing::TestWithParam<MidAirCase> {};

// Leaves the scene while the object is held or gliding, and expects it back at its destination:
// home, or where it was held if letting go there would have been a drop on the plate. The check is
// made twice, after a return within the same run and after a restart.
TEST_P(PtdDragMidAir, LeavingTheSceneSavesItWhereItIsGoing) {
  const MidAirCase& c = GetParam();
  PtdSceneApp t;
  t.PlayScene(MidAirScene(), NodeJson("Plate", {150, 200}, {200, 200}, ""));
  t.Start();
  const std::string path = std::string("Canvas/Main/Objects/") + c.mover;
  const std::string id = path.substr(path.rfind('/') + 1);
  engine::Node* mover = t.N(path);
  const engine::Vec2 home = PtdSceneApp::Pos(mover);
  const engine::Vec2 start = PtdSceneApp::ScreenOf(mover);
  const long f = t.Next();
  t.input().Pointer(f, 1, engine::PointerPhase::Down, start);
  for (int i = 1; i <= 10; ++i)
    t.input().Pointer(f + i, 1, engine::PointerPhase::Move, start + c.move * (static_cast<float>(i) / 10.0f));
  if (c.glideFrames >= 0) t.input().Pointer(f + 11, 1, engine::PointerPhase::Up, start + c.move);
  // The release falls on f + 11, and the run ends there or glideFrames later. With 8 that is a
  // quarter of the 32-frame glide, so the object is still on its way. A negative value sends no
  // release and counts as 0 here, which leaves the finger down.
  t.RunThrough(f + 11 + std::max(c.glideFrames, 0));
  ASSERT_TRUE(t.Ptd(mover)->IsInAction()) << "held or gliding when the scene is left";
  // Has to be read before the scene is left. Afterwards the object is looked up again by its path,
  // since the scene is built anew and the node pointer from before no longer applies.
  const engine::Vec2 left = PtdSceneApp::Pos(mover);
  ASSERT_NE(left, home);

  auto expectRested = [&](const char* when) {
    const std::string holder = std::string("Canvas/Main/Objects") + (*c.restsIn ? "/" : "") + c.restsIn;
    engine::Node* n = t.N(holder + "/" + id);
    ASSERT_NE(n, nullptr) << when;
    auto* obj = t.Ptd(n);
    EXPECT_EQ(obj->Parent(), *c.heldBy ? t.Ptd(t.Obj(c.heldBy)) : nullptr) << when;
    // The home is compared as authored. A place the finger chose is compared after cutting the
    // fractions, because that is how it comes back. Saving it a second time before the restart
    // changes nothing more, as a whole number is cut to itself, so one expected value serves both
    // checks.
    const engine::Vec2 expected = c.atHome ? home
                                           : V(static_cast<float>(static_cast<int>(left.x)),
                                               static_cast<float>(static_cast<int>(left.y)));
    EXPECT_EQ(PtdSceneApp::Pos(n), expected) << when;
    EXPECT_FALSE(obj->IsInAction()) << when;
  };
  t.Controller()->ToScene("other");
  t.Frames(2);
  t.Controller()->ToScene("play");
  t.Frames(2);
  expectRested("after a revisit");
  t.Controller()->ToScene("other");
  t.Frames(2);
  t.Stop();
  t.Start();
  expectRested("after a restart");
}

// The cookie starts at (150, -300), so 500 px up puts it on the middle of the plate, where it
// counts as dropped though the finger still holds it. With (-100, 150) it ends at (50, -150), well
// below the plate's lower edge at y = 100, and goes home.
INSTANTIATE_TEST_SUITE_P(
    Cases, PtdDragMidAir,
    ::testing::Values(
        MidAirCase{"HeldSnapBackGoesHome", "Shelf/Cup", {0, 300}, -1, "Shelf", "Shelf", true},
        MidAirCase{"GlidingSnapBackGoesHome", "Shelf/Cup", {0, 300}, 8, "Shelf", "Shelf", true},
        MidAirCase{"HeldDropMissingTheTargetGoesHome", "Tray/Cookie", {-100, 150}, -1, "Tray", "Tray", true},
        MidAirCase{"GlidingDropGoesHome", "Tray/Cookie", {-100, 150}, 8, "Tray", "Tray", true},
        MidAirCase{"HeldDropOverTheTargetStaysThere", "Tray/Cookie", {0, 500}, -1, "", "", false}),
    [](const ::testing::TestParamInfo<MidAirCase>& info) { return std::string(info.param.name); });

// --- out of a plain group ---------------------------------------------------------------------------

TEST(PtdDraggableScene, AToyDraggedOutOfAPlainGroupComesBackWhereItWasLeft) {
  // The group has no components, so unlike the box in the other scenes it is not a pretend object
  // and the toy has no parent object to begin with. The drag must still take it out from under the
  // group.
  PtdSceneApp t;
  t.PlayScene(NodeJson(
      "Group", {100, 100}, {200, 200}, "",
      R"("children": [ )" +
          NodeJson(
              "Toy", {0, 0}, {100, 100},
              R"({ "type": "Image" }, { "type": "PtdObject", "m_isSaveable": true }, { "type": "PtdDraggable" })") +
          " ]"));
  t.Start();
  engine::Node* toy = t.N("Canvas/Main/Objects/Group/Toy");
  const engine::Vec2 start = PtdSceneApp::ScreenOf(toy);
  t.input().Drag(t.Next(), {start, start + V(-150, -200)}, 20);
  t.RunInput();
  ASSERT_EQ(toy->parent(), t.N("Canvas/Main/Objects"));
  const engine::Vec2 leftAt = PtdSceneApp::ScreenOf(toy);
  ASSERT_NE(leftAt, start);

  auto expectWhereLeft = [&](const char* when) {
    // The path itself is part of the check: the toy must come back directly under the objects root
    // and not inside Group, where the scene's data puts it.
    engine::Node* back = t.N("Canvas/Main/Objects/Toy");
    ASSERT_NE(back, nullptr) << when;
    const engine::Vec2 at = PtdSceneApp::ScreenOf(back);
    // Compares on screen, so the result does not depend on which node's frame the saved position
    // was in. The tolerance of one pixel covers the fraction that is lost when positions are saved
    // as whole numbers.
    EXPECT_NEAR(at.x, leftAt.x, 1.0f) << when;
    EXPECT_NEAR(at.y, leftAt.y, 1.0f) << when;
  };
  t.Controller()->ToScene("other");
  t.Frames(2);
  t.Controller()->ToScene("play");
  t.Frames(2);
  expectWhereLeft("after a revisit");
  t.Controller()->ToScene("other");
  t.Frames(2);
  t.Stop();
  t.Start();
  expectWhereLeft("after a restart");
}

}  // namespace
}  // namespace ptdtest
