// Collision played headless in small scene files: objects are dropped through the game controller
// (as the drag component does at the end of a drag) and the collision controller's tasks are run
// frame by frame.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controller_test_support.h"
#include "engine/log.h"
#include "pretend/core/save_keys.h"
#include "pretend/core/save_object_data.h"

namespace pretendtest {
namespace {

using pt::EventScope;

constexpr const char* kObjects = "@Canvas/Main/Objects/";

// Gives the scene-file reference of a node under the objects root, so Path("Drop/Area") becomes
// "@Canvas/Main/Objects/Drop/Area". A nested object needs its parent in the path, as in
// "Shelf/Cup".
std::string Path(const std::string& rel) {
  return kObjects + rel;
}

// The collision events an object received, as "event@scope".
std::vector<std::string> Seen(TestEventLog* log) {
  std::vector<std::string> out;
  for (const Received& r : log->received)
    out.push_back(r.eventId + "@" + std::to_string(static_cast<int>(r.scope)));
  return out;
}

// Added to each object whose events a test reads. Comp<TestEventLog> looks the log up by object
// id, so an object that is only there to be hit can go without it.
const std::string kLog = R"({ "type": "TestEventLog" })";

// Common fixture of the whole suite. The parameterised classes below add WithParamInterface to it
// instead of deriving from TestWithParam, which would bring in a second ::testing::Test base.
class CollisionTest : public PretendSceneTest {};

// --- candidates ------------------------------------------------------------------------------------

// Far is registered before Near, and both overlap the dropped object's tall area: the one closer
// than 100 units is tried first.
struct NearFarCase {
  const char* name;
  const char* nearTriggerArea;  // the dropped area id Near's trigger is written for
  const char* expectedEvent;
};

class NearFarTest : public CollisionTest, public ::testing::WithParamInterface<NearFarCase> {};

// The dropped object's area is 100 by 400, so it spans y -200 to 200. Far spans 100 to 200 and
// Near spans -90 to 10, so both overlap it. Near's centre is 40 units away and Far's is 150, which
// puts only Near under the 100 unit limit and ahead of Far although Far comes first in the scene.
TEST_P(NearFarTest, TheNearCandidateIsTriedFirstAndOnlyOneCollisionHappens) {
  const NearFarCase& c = GetParam();
  Start(ObjectJson("Far", {0, 150}, {100, 100},
                   ColliderJson({{"far", Path("Far")}}, TriggerJson("drop", "far", "ev_far")) + ", " + kLog) +
        ", " +
        ObjectJson("Near", {0, -40}, {100, 100},
                   ColliderJson({{"near", Path("Near")}}, TriggerJson(c.nearTriggerArea, "near", "ev_near")) +
                       ", " + kLog) +
        ", " +
        ObjectJson("Drop", {0, 0}, {100, 100}, ColliderJson({{"drop", Path("Drop/Area")}}) + ", " + kLog,
                   AreaJson("Area", {0, 0}, {100, 400})));

  Drop("Drop");
  auto* collision = Controller<pt::PtdCollisionController>();
  // The drop only queues a task and collects its candidates; nothing is sent until the next Frame.
  // That is why the candidate order can be read here, and why it must be read before the Frame
  // below, after which the task is gone.
  ASSERT_EQ(collision->PendingTaskCount(), 1u);
  const pt::CollisionTask* task = collision->TaskAt(0);
  ASSERT_EQ(task->CheckedColliders().size(), 2u);
  EXPECT_EQ(task->CheckedColliders()[0].Owner(), Obj("Near"));
  EXPECT_EQ(task->CheckedColliders()[1].Owner(), Obj("Far"));

  Frame();
  // Near's trigger decides the outcome. Written for "drop" it fires and Far is not asked; written
  // for "other" it does not match, and the same pass goes on to Far instead of giving up at the
  // first overlapping candidate.
  const std::string ev = c.expectedEvent;
  // The dropped object hears it twice: handed over directly as its own, then broadcast by the other
  // side's collider.
  EXPECT_EQ(Seen(Comp<TestEventLog>("Drop")), (std::vector<std::string>{ev + "@0", ev + "@1"}));
  EXPECT_EQ(collision->PendingTaskCount(), 0u);
  // Three more passes with the objects still overlapping: a task that was not removed after its
  // hit would send the event again here.
  Frame(3);
  EXPECT_EQ(Comp<TestEventLog>("Drop")->received.size(), 2u) << "the task is gone after its hit";
  // Far hears the event once: as its own when its trigger fired, else as an unrelated object's.
  ASSERT_EQ(Comp<TestEventLog>("Far")->received.size(), 1u);
  EXPECT_EQ(Comp<TestEventLog>("Far")->received[0].scope,
            ev == "ev_far" ? EventScope::Internal : EventScope::Global);
}

// The case name is also the suffix of the test's name, so it has to be unique in the suite and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, NearFarTest,
                         ::testing::Values(NearFarCase{"NearFires", "drop", "ev_near"},
                                           NearFarCase{"NearDoesNotMatchSoFarFires", "other", "ev_far"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Edges that only touch collide; a gap of half a unit does not. A target in the same column but out
// of reach is a candidate that stays pending until it is reached.
struct EdgeCase {
  const char* name;
  Vec2 targetPos;
  // Whether the target is in the task's list right after the drop. This depends on the horizontal
  // spans alone, not on the height.
  bool candidate;
  // Whether the rects meet on the first pass. A hit requires candidate to be true; the reverse
  // does not hold, as the two out-of-reach rows show.
  bool hit;
};

class EdgeTest : public CollisionTest, public ::testing::WithParamInterface<EdgeCase> {};

// Both objects are 100 units square and the dropped one spans -50 to 50 on each axis. A target at
// x 100 starts at 50 and touches; at 100.5 it starts at 50.5 and is not even a candidate. At y
// 100.5 the columns still overlap, so it is a candidate without a hit. The target at (-100, -100)
// shares just the corner point (-50, -50).
TEST_P(EdgeTest, TouchingEdgesCollide) {
  const EdgeCase& c = GetParam();
  Start(ObjectJson("Target", c.targetPos, {100, 100},
                   ColliderJson({{"target", Path("Target")}}, TriggerJson("drop", "target", "ev_hit")) +
                       ", " + kLog) +
        ", " + ObjectJson("Drop", {0, 0}, {100, 100}, ColliderJson({{"drop", Path("Drop")}}) + ", " + kLog));
  Drop("Drop");
  auto* collision = Controller<pt::PtdCollisionController>();
  EXPECT_EQ(collision->TaskAt(0)->CheckedColliders().size(), c.candidate ? 1u : 0u);
  Frame();
  // The target holds the trigger, so a hit reaches the dropped object twice, once directly and
  // once by broadcast. A miss leaves the task waiting, even when it has no candidates at all.
  EXPECT_EQ(Comp<TestEventLog>("Drop")->received.size(), c.hit ? 2u : 0u);
  EXPECT_EQ(collision->PendingTaskCount(), c.hit ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, EdgeTest,
                         ::testing::Values(EdgeCase{"RightEdgeTouches", {100, 0}, true, true},
                                           EdgeCase{"RightGap", {100.5f, 0}, false, false},
                                           EdgeCase{"TopEdgeTouches", {0, 100}, true, true},
                                           EdgeCase{"AboveOutOfReach", {0, 100.5f}, true, false},
                                           EdgeCase{"FarBelowSameColumn", {0, -400}, true, false},
                                           EdgeCase{"CornerTouches", {-100, -100}, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The target starts at y 300, in the same column as the dropped object, so it becomes a candidate
// at the drop although it is 200 units out of reach.
TEST_F(CollisionTest, APendingTaskFiresOnceACandidateComesWithinReach) {
  Start(ObjectJson("Target", {0, 300}, {100, 100},
                   ColliderJson({{"target", Path("Target")}}, TriggerJson("drop", "target", "ev_hit")) +
                       ", " + kLog) +
        ", " + ObjectJson("Drop", {0, 0}, {100, 100}, ColliderJson({{"drop", Path("Drop")}}) + ", " + kLog));
  Drop("Drop");
  // Several passes without a hit must neither send anything nor use up the task.
  Frame(5);
  EXPECT_TRUE(Comp<TestEventLog>("Drop")->received.empty());
  ASSERT_EQ(Controller<pt::PtdCollisionController>()->PendingTaskCount(), 1u);
  // Moves the target so that it spans y 30 to 130 and overlaps the dropped object's -50 to 50.
  // There is no second drop: the waiting task reads the candidate's current rect on each pass.
  Obj("Target")->RootUiRect()->anchoredPosition = {0, 80};
  Frame();
  EXPECT_EQ(Seen(Comp<TestEventLog>("Drop")), (std::vector<std::string>{"ev_hit@0", "ev_hit@1"}));
}

TEST_F(CollisionTest, TheDroppedObjectsOwnCollidersAreNeverCandidates) {
  // Two colliders on one object, overlapping, each with a trigger that accepts any area.
  const std::string anyTrigger = TriggerJson("", "", "ev_self", "Contain", "Contain");
  Start(ObjectJson("Drop", {0, 0}, {100, 100},
                   ColliderJson({{"a", Path("Drop")}}, anyTrigger) + ", " +
                       ColliderJson({{"b", Path("Drop")}}, anyTrigger) + ", " + kLog));
  Drop("Drop");
  const pt::CollisionTask* task = Controller<pt::PtdCollisionController>()->TaskAt(0);
  ASSERT_NE(task, nullptr);
  // Both colliders take part as targets, so the empty candidate list comes from leaving out the
  // object's own colliders and not from the drop having found none to work with.
  EXPECT_EQ(task->Targets().size(), 2u);
  EXPECT_TRUE(task->CheckedColliders().empty());
  Frame(3);
  EXPECT_TRUE(Comp<TestEventLog>("Drop")->received.empty());
}

// Activity is checked at two different times. For the dropped object's colliders it counts at the
// moment of the drop, which fixes the targets. For a candidate it counts on each pass, so one that
// was inactive at the drop can still be hit later by the same task.
TEST_F(CollisionTest, OnlyCollidersActiveAtTheDropAreTargetsAndInactiveCandidatesAreSkippedUntilActive) {
  Start(ObjectJson("Target", {0, 0}, {100, 100},
                   ColliderJson({{"target", Path("Target")}}, TriggerJson("drop", "target", "ev_hit")) +
                       ", " + kLog) +
        ", " +
        ObjectJson("Drop", {0, 0}, {100, 100},
                   ColliderJson({{"drop", Path("Drop")}}) + ", " + ColliderJson({{"drop", Path("Drop")}}) +
                       ", " + kLog));
  const auto dropColliders = Obj("Drop")->ComponentSystem().GetComponents<pt::PtdCollider>();
  // Guards the indexing below: the two colliders are told apart by their position in this list.
  ASSERT_EQ(dropColliders.size(), 2u);
  // Must come before the drop, because the target list is made there. Both colliders carry the
  // same area id, so the target has to be identified by its pointer and not by its id.
  dropColliders[1]->SetIsActive(false);
  auto* target = Comp<pt::PtdCollider>("Target");
  target->SetIsActive(false);

  Drop("Drop");
  const pt::CollisionTask* task = Controller<pt::PtdCollisionController>()->TaskAt(0);
  ASSERT_EQ(task->Targets().size(), 1u);
  // m_collider is compared through the ICollider interface, so the component pointer is converted
  // to that type first.
  EXPECT_EQ(task->Targets()[0].m_collider, static_cast<pt::ICollider*>(dropColliders[0]));
  Frame(2);
  EXPECT_TRUE(Comp<TestEventLog>("Drop")->received.empty());
  // The only change since the passes that sent nothing is this switch, so the two events below
  // come from the task that was already waiting.
  target->SetIsActive(true);
  Frame();
  EXPECT_EQ(Comp<TestEventLog>("Drop")->received.size(), 2u);
}

// A reaction to a collision drops another object and has the first object reported processed,
// while the collision controller is in the middle of its pass: the new task waits for the next
// pass, and the dropped object's second task is removed unchecked.
TEST_F(CollisionTest, ReactionsDuringAPassAddAndRemoveTasksSafely) {
  Start(ObjectJson("A", {0, 0}, {100, 100},
                   ColliderJson({{"a", Path("A")}}, TriggerJson("a", "b", "ev_ab")) + ", " + kLog) +
        ", " +
        ObjectJson(
            "B", {0, 0}, {100, 100},
            ColliderJson({{"b", Path("B")}}) +
                R"(, { "type": "TestReaction", "m_eventId": "ev_ab", "m_dropId": "C", "m_reportId": "A" })") +
        ", " +
        ObjectJson("C", {300, 0}, {100, 100},
                   ColliderJson({{"c", Path("C")}}, TriggerJson("c", "d", "ev_cd")) + ", " + kLog) +
        ", " + ObjectJson("D", {300, 0}, {100, 100}, ColliderJson({{"d", Path("D")}})));
  auto* collision = Controller<pt::PtdCollisionController>();
  Drop("A");
  Drop("A");  // a second drop of the same object adds a second task
  // Confirms that drops of one object are not merged. Without two tasks, the check below that A
  // fires only once would prove nothing.
  ASSERT_EQ(collision->PendingTaskCount(), 2u);

  Frame();
  // Once: the second task of A was removed before its turn. C heard it as an unrelated object.
  EXPECT_EQ(Seen(Comp<TestEventLog>("A")), (std::vector<std::string>{"ev_ab@0"}));
  EXPECT_EQ(Seen(Comp<TestEventLog>("C")), (std::vector<std::string>{"ev_ab@1"}))
      << "a task added during the pass waits for the next one";
  // Of A's two tasks, one ended with its hit and the other was removed by the report; the one left
  // is C's, added during the pass.
  ASSERT_EQ(collision->PendingTaskCount(), 1u);
  EXPECT_EQ(collision->TaskAt(0)->Owner(), Obj("C"));

  // The second pass runs C's task. C hears its own ev_cd with scope 0, and A, which is unrelated
  // to C, hears it by broadcast with scope 1.
  Frame();
  EXPECT_EQ(Seen(Comp<TestEventLog>("C")), (std::vector<std::string>{"ev_ab@1", "ev_cd@0"}));
  EXPECT_EQ(Seen(Comp<TestEventLog>("A")), (std::vector<std::string>{"ev_ab@0", "ev_cd@1"}));
  EXPECT_EQ(collision->PendingTaskCount(), 0u);
}

// --- triggers ------------------------------------------------------------------------------------

// Either side may hold the trigger; it is always written from the dropped side (its area id first).
struct TriggerCase {
  const char* name;
  // Trigger entries for the dropped object's collider, separated by commas when there are several.
  // They are asked before the touched side's.
  std::string dropTriggers;
  // Trigger entries for the touched object's collider. They matter only when no trigger of the
  // dropped side matches.
  std::string targetTriggers;
  std::vector<std::string> dropSees;
  std::vector<std::string> targetSees;
};

class TriggerTest : public CollisionTest, public ::testing::WithParamInterface<TriggerCase> {};

// The side whose trigger fires hears its event once, as its own. The other side hears it twice,
// first handed over directly and then by broadcast, so the two expected lists show which side
// fired.
TEST_P(TriggerTest, TheFiringSideSendsToTheOtherSideDirectlyThenBroadcasts) {
  const TriggerCase& c = GetParam();
  Start(ObjectJson("Target", {0, 0}, {100, 100},
                   ColliderJson({{"target_top", Path("Target")}}, c.targetTriggers) + ", " + kLog) +
        ", " +
        ObjectJson("Drop", {10, 10}, {100, 100},
                   ColliderJson({{"drop", Path("Drop")}}, c.dropTriggers) + ", " + kLog));
  Drop("Drop");
  Frame();
  EXPECT_EQ(Seen(Comp<TestEventLog>("Drop")), c.dropSees);
  EXPECT_EQ(Seen(Comp<TestEventLog>("Target")), c.targetSees);
  // The area ids keep the dropped side first whichever side fired: even when the target sends
  // ev_t, area is "drop". In the cases where no trigger matches nothing was received, and the loop
  // has nothing to check.
  for (const Received& r : Comp<TestEventLog>("Target")->received) {
    EXPECT_EQ(r.area, "drop");
    EXPECT_EQ(r.otherArea, "target_top");
  }
}

// In the case with three triggers, the first wants "nothing" and fails, the second accepts because
// "target_top" ends with "top", and the third would match too but is not reached, so only ev_2 is
// sent. The two prefix cases differ only in "dr" against "DR": StartsWith respects case, while the
// comparison used in IdsMatchIgnoringCase does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerTest,
    ::testing::Values(TriggerCase{"DroppedSideFires",
                                  TriggerJson("drop", "target_top", "ev_d"),
                                  "",
                                  {"ev_d@0"},
                                  {"ev_d@0", "ev_d@1"}},
                      TriggerCase{"TouchedSideFiresWhenTheDroppedOnesDoNot",
                                  TriggerJson("drop", "nothing", "ev_d"),
                                  TriggerJson("drop", "target_top", "ev_t"),
                                  {"ev_t@0", "ev_t@1"},
                                  {"ev_t@0"}},
                      TriggerCase{"DroppedSideWinsWhenBothMatch",
                                  TriggerJson("drop", "target_top", "ev_d"),
                                  TriggerJson("drop", "target_top", "ev_t"),
                                  {"ev_d@0"},
                                  {"ev_d@0", "ev_d@1"}},
                      TriggerCase{"IdsMatchIgnoringCase",
                                  TriggerJson("DROP", "Target_Top", "ev_d"),
                                  "",
                                  {"ev_d@0"},
                                  {"ev_d@0", "ev_d@1"}},
                      TriggerCase{"PrefixComparison",
                                  TriggerJson("dr", "target_", "ev_d", "StartsWith", "StartsWith"),
                                  "",
                                  {"ev_d@0"},
                                  {"ev_d@0", "ev_d@1"}},
                      TriggerCase{"StartsWithIsCaseSensitive",
                                  TriggerJson("DR", "target_", "ev_d", "StartsWith", "StartsWith"),
                                  "",
                                  {},
                                  {}},
                      TriggerCase{"FirstMatchingTriggerOfTheListWins",
                                  TriggerJson("drop", "nothing", "ev_1") + ", " +
                                      TriggerJson("drop", "top", "ev_2", "Match", "EndsWith") + ", " +
                                      TriggerJson("drop", "target_top", "ev_3"),
                                  "",
                                  {"ev_2@0"},
                                  {"ev_2@0", "ev_2@1"}},
                      TriggerCase{"NoTriggerMatches", TriggerJson("drop", "nothing", "ev_d"), "", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- sticking --------------------------------------------------------------------------------------

// Cup and Plate overlap; Plate's trigger accepts the cup. When both are nested objects of Shelf
// (stuck to it) they do not collide with each other, but the cup still collides with the shelf.
struct StickCase {
  const char* name;
  // When true, Cup and Plate are written as children of Shelf, which makes Shelf their parent
  // object; when false all three stand side by side without a parent.
  bool nestedInShelf;
  bool shelfHasTrigger;
  std::vector<std::string> cupSees;
};

class StickTest : public CollisionTest, public ::testing::WithParamInterface<StickCase> {};

// Cup spans x -70 to 10 and Plate -10 to 70, so they overlap in every case, and both lie within
// the shelf's 400 by 100. Only the parent and the shelf's trigger change between the cases, so a
// missing event cannot be blamed on the positions.
TEST_P(StickTest, ThingsHeldByTheSameParentDoNotCollide) {
  const StickCase& c = GetParam();
  // The area references must follow the nesting: the cup's node is at "Shelf/Cup" when nested and
  // at "Cup" when free.
  const std::string base = c.nestedInShelf ? "Shelf/" : "";
  const std::string cup =
      ObjectJson("Cup", {-30, 0}, {80, 80}, ColliderJson({{"cup", Path(base + "Cup")}}) + ", " + kLog);
  const std::string plate = ObjectJson(
      "Plate", {30, 0}, {80, 80},
      ColliderJson({{"plate", Path(base + "Plate")}}, TriggerJson("cup", "plate", "ev_cup_plate")) + ", " +
          kLog);
  const std::string shelfCollider =
      ColliderJson({{"shelf", Path("Shelf")}},
                   c.shelfHasTrigger ? TriggerJson("cup", "shelf", "ev_cup_shelf") : std::string());
  if (c.nestedInShelf)
    Start(ObjectJson("Shelf", {0, 0}, {400, 100}, shelfCollider, cup + ", " + plate));
  else
    Start(ObjectJson("Shelf", {0, 0}, {400, 100}, shelfCollider) + ", " + cup + ", " + plate);
  // Checks the setup first: nesting in the scene file alone must give the cup its logical parent,
  // because the sticking rule goes by that parent.
  ASSERT_EQ(Obj("Cup")->Parent(), c.nestedInShelf ? Obj("Shelf") : nullptr);

  Drop("Cup");
  Frame();
  EXPECT_EQ(Seen(Comp<TestEventLog>("Cup")), c.cupSees);
}

// In the second case the shelf fires. The cup gets the event directly with scope 0 and then by
// broadcast with scope 2, because the sender is its own parent; from an unrelated plate, as in the
// last case, the broadcast has scope 1. The last case also shows that two objects without a parent
// do not count as stuck together.
INSTANTIATE_TEST_SUITE_P(
    Cases, StickTest,
    ::testing::Values(StickCase{"StuckToTheSameShelf", true, false, {}},
                      StickCase{
                          "StuckThingStillHitsTheShelf", true, true, {"ev_cup_shelf@0", "ev_cup_shelf@2"}},
                      StickCase{"FreeThingsCollide", false, false, {"ev_cup_plate@0", "ev_cup_plate@1"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CollisionTest, IsStickingNeedsBothOwnersToShareAParent) {
  Start(ObjectJson("Shelf", {0, 0}, {400, 100}, "",
                   ObjectJson("A", {0, 0}, {10, 10}, ColliderJson({})) + ", " +
                       ObjectJson("B", {0, 0}, {10, 10}, ColliderJson({}))) +
        ", " + ObjectJson("C", {0, 0}, {10, 10}, ColliderJson({})));
  pt::ICollider* a = Comp<pt::PtdCollider>("A");
  pt::ICollider* b = Comp<pt::PtdCollider>("B");
  pt::ICollider* c = Comp<pt::PtdCollider>("C");
  // The areas are passed as null because only the colliders' owners matter here. The extra
  // parentheses are needed: without them the macro would split its argument at the commas inside
  // the braces.
  EXPECT_TRUE((pt::OnCollideData{a, nullptr, b, nullptr}.IsSticking()));
  EXPECT_FALSE((pt::OnCollideData{a, nullptr, c, nullptr}.IsSticking()));
  // The same pair the other way round, so a missing parent is covered on either side.
  EXPECT_FALSE((pt::OnCollideData{c, nullptr, a, nullptr}.IsSticking()));
  Obj("C")->SetParent(Obj("A"));
  EXPECT_FALSE((pt::OnCollideData{a, nullptr, c, nullptr}.IsSticking())) << "A itself has a parent, C's is A";
}

// --- runtime areas -------------------------------------------------------------------------------

struct RuntimeCase {
  const char* anchor;
  float expectedY;
};

class RuntimeAreaTest : public CollisionTest, public ::testing::WithParamInterface<RuntimeCase> {};

// The reference is 80 by 200 and the multiplier [1, 0.5], so the area is 80 by 100. Anchored to
// the top, its centre lies half the parent's height minus half its own above the middle: 100 - 50
// = 50. Bottom mirrors this to -50 and Center gives 0.
TEST_P(RuntimeAreaTest, AreasAreBuiltUnderTheirParentFromTheReferenceSize) {
  const RuntimeCase& c = GetParam();
  const std::string collider = R"({ "type": "PtdCollider", "m_colliders": [ { "m_id": "whole", "m_area": ")" +
                               Path("Baby") + R"(" } ], "m_hasRuntimeCollider": true, "m_runtimeColliders": [
      { "m_reference": ")" + Path("Baby/Body") +
                               R"(", "m_parent": ")" + Path("Baby/Body") +
                               R"(", "m_id": "head", "m_sizeMultiplier": [1, 0.5], "m_anchor": ")" +
                               c.anchor + R"(" } ] })";
  Start(ObjectJson("Baby", {0, 0}, {80, 200}, collider, AreaJson("Body", {0, 0}, {80, 200})));
  auto* baby = Comp<pt::PtdCollider>("Baby");
  ASSERT_EQ(baby->Colliders().size(), 2u);
  // Authored areas come first and runtime ones are appended, so the indexes of the authored areas
  // do not shift.
  EXPECT_EQ(baby->Colliders()[0].m_id, "whole");
  const pt::ColliderData& head = baby->Colliders()[1];
  EXPECT_EQ(head.m_id, "head");
  // The generated node is a child of m_parent and takes m_id as its name, which is how the path
  // finds it.
  engine::Node* node = NodeAt("Canvas/Main/Objects/Baby/Body/head");
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(head.m_area.get(), node);
  EXPECT_FLOAT_EQ(node->rect().Width(), 80.0f);
  EXPECT_FLOAT_EQ(node->rect().Height(), 100.0f);
  EXPECT_FLOAT_EQ(node->rect().anchoredPosition.x, 0.0f);
  EXPECT_FLOAT_EQ(node->rect().anchoredPosition.y, c.expectedY);
}

INSTANTIATE_TEST_SUITE_P(Anchors, RuntimeAreaTest,
                         ::testing::Values(RuntimeCase{"Top", 50.0f}, RuntimeCase{"Bottom", -50.0f},
                                           RuntimeCase{"Center", 0.0f}),
                         [](const auto& info) { return std::string(info.param.anchor); });

TEST_F(CollisionTest, ARuntimeAreaCollidesLikeAnAuthoredOne) {
  // A sponge dropped over the baby's upper half touches only the generated head area.
  const std::string baby = R"({ "type": "PtdCollider", "m_hasRuntimeCollider": true, "m_runtimeColliders": [
      { "m_reference": ")" +
                           Path("Baby") + R"(", "m_parent": ")" + Path("Baby") +
                           R"(", "m_id": "head", "m_sizeMultiplier": [1, 0.25], "m_anchor": "Top" },
      { "m_reference": ")" +
                           Path("Baby") + R"(", "m_parent": ")" + Path("Baby") +
                           R"(", "m_id": "feet", "m_sizeMultiplier": [1, 0.25], "m_anchor": "Bottom" } ],
      "m_collisionTriggers": [ )" +
                           TriggerJson("sponge", "", "ev_scrub_", "Match", "Contain") + R"( ] })";
  // The baby spans y -200 to 200 and each generated area is a quarter of that, 100 units high:
  // head covers 100 to 200 and feet -200 to -100. The sponge spans 90 to 150, so it meets head
  // alone.
  Start(ObjectJson("Baby", {0, 0}, {100, 400}, baby + ", " + kLog) + ", " +
        ObjectJson("Sponge", {0, 120}, {60, 60}, ColliderJson({{"sponge", Path("Sponge")}}) + ", " + kLog));
  Drop("Sponge");
  Frame();
  // The baby's side fires, so the sponge receives the event directly and by broadcast. The touched
  // area is read from the first of the two, and the length has to be asserted before indexing.
  ASSERT_EQ(Comp<TestEventLog>("Sponge")->received.size(), 2u);
  EXPECT_EQ(Comp<TestEventLog>("Sponge")->received[0].otherArea, "head");
}

TEST_F(CollisionTest, ARuntimeAreaWithoutParentIsLoggedAndHasNoRect) {
  // Must exist before Start, because the error is logged while the scene is starting.
  engine::LogCapture capture;
  const std::string collider = R"({ "type": "PtdCollider", "m_hasRuntimeCollider": true,
      "m_runtimeColliders": [ { "m_id": "lost", "m_sizeMultiplier": [1, 1] } ] })";
  Start(ObjectJson("Thing", {0, 0}, {50, 50}, collider) + ", " +
        ObjectJson("Drop", {0, 0}, {50, 50},
                   ColliderJson({{"drop", Path("Drop")}}, TriggerJson("", "", "ev", "Contain", "Contain"))));
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "runtime area \"lost\" has no parent node"));
  auto* thing = Comp<pt::PtdCollider>("Thing");
  // The entry stays in the list with its id but without an area, so code that walks Colliders()
  // has to expect a null Area().
  ASSERT_EQ(thing->Colliders().size(), 1u);
  EXPECT_EQ(thing->Colliders()[0].Area(), nullptr);
  // An area without a rect never collides, and checking it is safe.
  Drop("Drop");
  Frame(2);
  // The dropped object's trigger accepts any area and the two objects lie on the same spot, so a
  // task that is still waiting shows that the missing rect alone prevented a hit.
  EXPECT_EQ(Controller<pt::PtdCollisionController>()->PendingTaskCount(), 1u);
}

// --- parent areas --------------------------------------------------------------------------------

struct ProvideCase {
  const char* name;
  // Key and value pairs of the child's saved record, in the order in which they are added.
  // "parent" holds the parent object's id and "collider_area" the id of the area it was stuck in.
  std::vector<std::pair<std::string, std::string>> pairs;
  const char* expectedArea;  // node name, or null for none
};

class ProvideDataTest : public CollisionTest, public ::testing::WithParamInterface<ProvideCase> {};

// The shelf has a second area named "bottom" (on the Top node): the first area of the name answers.
TEST_P(ProvideDataTest, TheShelfNamesTheAreaItsChildWasStuckIn) {
  const ProvideCase& c = GetParam();
  Start(ObjectJson(
      "Shelf", {0, 0}, {400, 300},
      ColliderJson(
          {{"top", Path("Shelf/Top")}, {"bottom", Path("Shelf/Bottom")}, {"bottom", Path("Shelf/Top")}}),
      AreaJson("Top", {0, 100}, {400, 100}) + ", " + AreaJson("Bottom", {0, -100}, {400, 100})));
  pt::SaveObjectData record("Toy");
  for (const auto& [k, v] : c.pairs) record.AddPair(pt::KVData(k, v));
  const std::optional<pt::ParentAreaData> answer = Comp<pt::PtdCollider>("Shelf")->ProvideData(record);
  if (!c.expectedArea) {
    EXPECT_FALSE(answer.has_value());
    return;
  }
  ASSERT_TRUE(answer.has_value());
  ASSERT_NE(answer->m_area, nullptr);
  // The node's name tells the two areas called "bottom" apart: the first is on Bottom, while the
  // duplicate, on Top, would show up as "Top".
  EXPECT_EQ(answer->m_area->node()->name(), c.expectedArea);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProvideDataTest,
    ::testing::Values(
        ProvideCase{"Bottom", {{"parent", "Shelf"}, {"collider_area", "bottom"}}, "Bottom"},
        ProvideCase{"IdsIgnoreCase", {{"parent", "SHELF"}, {"collider_area", "Top"}}, "Top"},
        ProvideCase{"PairOrderDoesNotMatter", {{"collider_area", "bottom"}, {"parent", "Shelf"}}, "Bottom"},
        ProvideCase{"OtherParent", {{"parent", "Table"}, {"collider_area", "bottom"}}, nullptr},
        ProvideCase{"NoArea", {{"parent", "Shelf"}}, nullptr},
        ProvideCase{"UnknownArea", {{"parent", "Shelf"}, {"collider_area", "middle"}}, nullptr},
        ProvideCase{"NoParent", {{"collider_area", "top"}}, nullptr},
        ProvideCase{"EmptyParent", {{"parent", ""}, {"collider_area", "top"}}, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// A toy stuck into the shelf's lower area is saved on leaving the scene and comes back under that
// area, at its saved position truncated to whole units, with the shelf as its parent object.
TEST_F(CollisionTest, AStuckObjectIsRestoredUnderItsParentsAreaAfterASceneRoundTrip) {
  Start(ObjectJson("Shelf", {0, 200}, {400, 300},
                   ColliderJson({{"top", Path("Shelf/Top")}, {"bottom", Path("Shelf/Bottom")}}),
                   AreaJson("Top", {0, 100}, {400, 100}) + ", " + AreaJson("Bottom", {0, -100}, {400, 100}),
                   true) +
        ", " + ObjectJson("Toy", {150, -300}, {50, 50}, "", "", true));
  pt::PtdObject* toy = Obj("Toy");
  // What sticking does: the logical parent, the node under the area, the area's id in the record.
  toy->SetParent(Obj("Shelf"));
  // The logical parent and the node's parent are separate and both have to be set. The node goes
  // under the Bottom area, one level below the shelf's own node.
  ASSERT_TRUE(toy->node()->SetParent(NodeAt("Canvas/Main/Objects/Shelf/Bottom"), true));
  // Set after the move, so the numbers are relative to the area. The fractions are chosen to show
  // how saving rounds: 12.7 becomes 12 and -3.9 becomes -3, towards zero, where rounding down
  // would give -4.
  toy->RootUiRect()->anchoredPosition = {12.7f, -3.9f};
  // Without this pair the record would name only the shelf, and as the NoArea case above shows,
  // ProvideData then has no area to return.
  toy->ObjectData().InsertPair(pt::KVData(std::string(pt::SaveKeys::ColliderArea), "bottom"));

  Game()->ToScene("b");
  Frame();
  ASSERT_EQ(App().scenes().activeScene(), "b");
  // Looks at the saved file before going back, so a failure shows whether saving or restoring went
  // wrong.
  const std::optional<std::string> saved = m_t.DataFile("ptddata.txt");
  ASSERT_TRUE(saved.has_value());
  EXPECT_NE(saved->find(R"({"k":"collider_area","v":"bottom"})"), std::string::npos) << *saved;
  EXPECT_NE(saved->find(R"({"k":"parent","v":"Shelf"})"), std::string::npos) << *saved;

  App().scenes().LoadScene("a");
  Frame();
  ASSERT_EQ(App().scenes().activeScene(), "a");
  App().world().StartPending();
  // The earlier pointer belonged to the first visit's object, so the toy must be looked up again
  // after the reload.
  toy = Obj("Toy");
  ASSERT_NE(toy, nullptr);
  EXPECT_EQ(toy->Parent(), Obj("Shelf"));
  // Checked apart from the logical parent, since a toy hung directly under the shelf's node would
  // pass the line above and still be in the wrong place.
  EXPECT_EQ(toy->node()->parent(), NodeAt("Canvas/Main/Objects/Shelf/Bottom"));
  EXPECT_FLOAT_EQ(toy->RootUiRect()->anchoredPosition.x, 12.0f);
  EXPECT_FLOAT_EQ(toy->RootUiRect()->anchoredPosition.y, -3.0f);
}

}  // namespace
}  // namespace pretendtest
