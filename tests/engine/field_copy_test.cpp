/*
 * Checks that copying fields between two behaviours reproduces each kind of value their Reflect
 * functions list, and that references are redirected only where a remap says so. The first two
 * tests call CopyFields directly, with a hand-built CopyRemap or an empty one. The last goes
 * through World::Instantiate, where no remap is passed in, so references into the copied subtree
 * have to come out pointing at the copy's own nodes and behaviours. Both routes use the same
 * CopyAll behaviour as the thing copied and CopyTarget as the thing pointed at. References to
 * objects outside the remap or the subtree must stay as they were.
 */
#include "engine/field_copy.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/type_registry.h"
#include "engine/world.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

// The values have a gap, so Square's number (3) differs from its position in the list (1), and a
// copy that confused the two would be noticed.
enum class Shape { Round = 0, Square = 3 };

// A plain struct with its own Reflect and a reference inside. It is used both as a single field
// and as a list element, so remapping has to reach into nested structs and not just a behaviour's
// top-level fields.
struct Part {
  int32_t weight = 1;
  std::string tag = "t";
  NodeRef anchor;
  void Reflect(Fields& f) {
    f.Field("weight", weight);
    f.Field("tag", tag);
    f.Field("anchor", anchor);
  }
};

// The object that typed references and authored calls point at. Its id lets a test tell that a
// copied target also received its own field values.
class CopyTarget final : public Behaviour {
  QF_BEHAVIOUR(CopyTestTarget)

 public:
  int32_t id = 0;
  void Reflect(Fields& f) override { f.Field("id", id); }
};

// One field for each kind of value under test, including a list of lists and a list of typed
// references. A field added here is copied only if Reflect lists it too; notReflected is left out
// on purpose to show that.
class CopyAll final : public Behaviour {
  QF_BEHAVIOUR(CopyTestAll)

 public:
  bool flag = false;
  int32_t i32 = 0;
  int64_t i64 = 0;
  float f = 0;
  double d = 0;
  std::string s;
  Vec2 v2;
  Vec3 v3;
  Color c;
  Shape shape = Shape::Round;
  Part part;
  std::vector<Part> parts;
  std::vector<std::vector<int32_t>> grid;
  NodeRef nodeRef;
  Ref<CopyTarget> targetRef;
  std::vector<Ref<CopyTarget>> targetList;
  CallList calls;
  int32_t notReflected = 0;  // a fresh object's value stays

  void Reflect(Fields& fl) override {
    fl.Field("flag", flag);
    fl.Field("i32", i32);
    fl.Field("i64", i64);
    fl.Field("f", f);
    fl.Field("d", d);
    fl.Field("s", s);
    fl.Field("v2", v2);
    fl.Field("v3", v3);
    fl.Field("c", c);
    fl.Field("shape", shape);
    fl.Field("part", part);
    fl.Field("parts", parts);
    fl.Field("grid", grid);
    fl.Field("nodeRef", nodeRef);
    fl.Field("targetRef", targetRef);
    fl.Field("targetList", targetList);
    fl.Field("calls", calls);
  }
};

// Builds a call whose argument is a reference when a node is given and an integer when it is null.
// The integer 7 is stored in both cases, so the null case can check that the number survives the
// copy.
AuthoredCall MakeCall(Behaviour* target, std::string method, Node* argument) {
  AuthoredCall call;
  call.target = Ref<Behaviour>(target);
  call.method = std::move(method);
  call.arg.kind = argument ? CallArgKind::Reference : CallArgKind::Int;
  call.arg.intValue = 7;
  call.arg.reference = NodeRef(argument);
  return call;
}

// Each reference kind appears once pointing inside the remap and once outside, in single fields,
// nested structs, lists and call arguments. The third call has no node argument, and the third
// list entry is an empty reference that must stay empty.
TEST(FieldCopyTest, CopiesEveryKindAndRemapsOnlyReferencesInTheRemap) {
  World world;
  Node* inside = world.CreateRoot("Inside");
  Node* outside = world.CreateRoot("Outside");
  Node* insideCopy = world.CreateRoot("InsideCopy");
  auto* insideTarget = inside->AddBehaviour<CopyTarget>();
  auto* outsideTarget = outside->AddBehaviour<CopyTarget>();
  auto* insideTargetCopy = insideCopy->AddBehaviour<CopyTarget>();

  Node* holder = world.CreateRoot("Holder");
  auto* source = holder->AddBehaviour<CopyAll>();
  source->flag = true;
  source->i32 = -5;
  source->i64 = 1LL << 40;
  source->f = 0.25f;
  source->d = 1.0 / 3.0;
  source->s = "hello";
  source->v2 = {1, 2};
  source->v3 = {3, 4, 5};
  source->c = {0.1f, 0.2f, 0.3f, 0.4f};
  source->shape = Shape::Square;
  source->part = {9, "p", NodeRef(inside)};
  source->parts = {{1, "a", NodeRef(outside)}, {2, "b", NodeRef(inside)}};
  source->grid = {{1}, {}, {2, 3}};
  source->nodeRef = NodeRef(outside);
  source->targetRef = Ref<CopyTarget>(insideTarget);
  source->targetList = {Ref<CopyTarget>(outsideTarget), Ref<CopyTarget>(insideTarget), Ref<CopyTarget>()};
  source->calls.calls = {MakeCall(insideTarget, "Inside", outside),
                         MakeCall(outsideTarget, "Outside", inside),
                         MakeCall(insideTarget, "Number", nullptr)};
  source->notReflected = 99;

  // Source and target sit on the same node, which is possible because a node can hold two
  // behaviours of one type.
  auto* target = holder->AddBehaviour<CopyAll>();
  target->parts.resize(5);  // lists take the source's length
  // Starts with one row of three numbers and must end with three rows of one, none and two, so old
  // rows and old numbers may not linger.
  target->grid = {{7, 7, 7}};

  // Nodes and behaviours are mapped separately: NodeRef fields follow the first table, Ref fields
  // the second. The outside objects have no entry in either, so their references are copied as
  // they are.
  CopyRemap remap;
  remap.nodes[inside] = insideCopy;
  remap.behaviours[insideTarget] = insideTargetCopy;
  CopyFields(*source, *target, remap);

  EXPECT_TRUE(target->flag);
  EXPECT_EQ(target->i32, -5);
  EXPECT_EQ(target->i64, 1LL << 40);
  EXPECT_EQ(target->f, 0.25f);
  EXPECT_EQ(target->d, 1.0 / 3.0);
  EXPECT_EQ(target->s, "hello");
  EXPECT_EQ(target->v2, Vec2(1, 2));
  EXPECT_EQ(target->v3, Vec3(3, 4, 5));
  EXPECT_EQ(target->c, Color(0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_EQ(target->shape, Shape::Square);
  EXPECT_EQ(target->part.weight, 9);
  EXPECT_EQ(target->part.tag, "p");
  EXPECT_EQ(target->part.anchor.get(), insideCopy);
  ASSERT_EQ(target->parts.size(), 2u);
  EXPECT_EQ(target->parts[0].tag, "a");
  EXPECT_EQ(target->parts[0].anchor.get(), outside);
  EXPECT_EQ(target->parts[1].weight, 2);
  EXPECT_EQ(target->parts[1].anchor.get(), insideCopy);
  ASSERT_EQ(target->grid.size(), 3u);
  EXPECT_THAT(target->grid[0], ElementsAre(1));
  EXPECT_TRUE(target->grid[1].empty());
  EXPECT_THAT(target->grid[2], ElementsAre(2, 3));
  EXPECT_EQ(target->nodeRef.get(), outside);
  EXPECT_EQ(target->targetRef.get(), insideTargetCopy);
  EXPECT_EQ(target->targetRef.node(), insideCopy);
  ASSERT_EQ(target->targetList.size(), 3u);
  EXPECT_EQ(target->targetList[0].get(), outsideTarget);
  EXPECT_EQ(target->targetList[1].get(), insideTargetCopy);
  EXPECT_FALSE(target->targetList[2]);
  ASSERT_EQ(target->calls.calls.size(), 3u);
  EXPECT_EQ(target->calls.calls[0].target.get(), insideTargetCopy);
  EXPECT_EQ(target->calls.calls[0].method, "Inside");
  EXPECT_EQ(target->calls.calls[0].arg.kind, CallArgKind::Reference);
  EXPECT_EQ(target->calls.calls[0].arg.reference.get(), outside);
  EXPECT_EQ(target->calls.calls[1].target.get(), outsideTarget);
  EXPECT_EQ(target->calls.calls[1].arg.reference.get(), insideCopy);
  EXPECT_EQ(target->calls.calls[2].arg.kind, CallArgKind::Int);
  EXPECT_EQ(target->calls.calls[2].arg.intValue, 7);
  // The source holds 99, but the copy only sees what Reflect lists, so the target keeps its
  // initial 0.
  EXPECT_EQ(target->notReflected, 0);

  // The source is untouched.
  EXPECT_EQ(source->targetRef.get(), insideTarget);
  EXPECT_EQ(source->calls.calls[0].target.get(), insideTarget);
}

TEST(FieldCopyTest, RefusesBehavioursOfDifferentTypes) {
  World world;
  Node* node = world.CreateRoot("N");
  auto* all = node->AddBehaviour<CopyAll>();
  auto* other = node->AddBehaviour<CopyTarget>();
  all->i32 = 3;
  other->id = 4;
  // Must exist before the copy runs, so that the error it reports is captured.
  LogCapture log;
  // The types differ, so nothing may be written: other keeps id 4 and the mismatch is reported as
  // an error naming both types.
  CopyFields(*all, *other, {});
  EXPECT_EQ(other->id, 4);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot copy fields of CopyTestAll onto CopyTestTarget"));
}

class FieldCopyInstantiateTest : public ::testing::Test {
 protected:
  // The registry is global and nothing here removes the types again, so they remain registered
  // after the test ends.
  void SetUp() override {
    TypeRegistry::Global().Register<CopyAll>();
    TypeRegistry::Global().Register<CopyTarget>();
  }
};

// The template's references cover three cases: a child node or its behaviour, the copied root
// itself, and a behaviour outside the subtree. The first two must lead into the copy, while the
// third keeps its target.
TEST_F(FieldCopyInstantiateTest, InstantiateRemapsReferencesInsideTheCopyAndKeepsOthers) {
  World world;
  Node* elsewhere = world.CreateRoot("Elsewhere");
  auto* elsewhereTarget = elsewhere->AddBehaviour<CopyTarget>();
  elsewhereTarget->id = 1;

  Node* templ = world.CreateRoot("Template");
  Node* part = templ->AddChild("Part");
  auto* partTarget = part->AddBehaviour<CopyTarget>();
  partTarget->id = 2;
  auto* holder = templ->AddBehaviour<CopyAll>();
  holder->s = "template";
  holder->nodeRef = NodeRef(part);
  holder->targetRef = Ref<CopyTarget>(partTarget);
  holder->targetList = {Ref<CopyTarget>(elsewhereTarget), Ref<CopyTarget>(partTarget)};
  holder->part.anchor = NodeRef(templ);  // the copied root itself
  holder->calls.calls = {MakeCall(partTarget, "Go", elsewhere)};

  Node* parent = world.CreateRoot("Parent");
  Node* copy = world.Instantiate(*templ, parent);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->parent(), parent);
  // The copied child is looked up by name under the new root, so the copy has to keep both the
  // names and the shape of the subtree.
  Node* partCopy = copy->FindChild("Part");
  ASSERT_NE(partCopy, nullptr);
  auto* holderCopy = copy->GetBehaviour<CopyAll>();
  auto* partTargetCopy = partCopy->GetBehaviour<CopyTarget>();
  ASSERT_NE(holderCopy, nullptr);
  ASSERT_NE(partTargetCopy, nullptr);
  EXPECT_NE(holderCopy, holder);
  EXPECT_NE(partTargetCopy, partTarget);

  EXPECT_EQ(partTargetCopy->id, 2);
  EXPECT_EQ(holderCopy->s, "template");
  EXPECT_EQ(holderCopy->nodeRef.get(), partCopy);
  EXPECT_EQ(holderCopy->targetRef.get(), partTargetCopy);
  EXPECT_EQ(holderCopy->part.anchor.get(), copy);
  ASSERT_EQ(holderCopy->targetList.size(), 2u);
  EXPECT_EQ(holderCopy->targetList[0].get(), elsewhereTarget);  // outside the copied subtree
  EXPECT_EQ(holderCopy->targetList[1].get(), partTargetCopy);
  ASSERT_EQ(holderCopy->calls.calls.size(), 1u);
  EXPECT_EQ(holderCopy->calls.calls[0].target.get(), partTargetCopy);
  EXPECT_EQ(holderCopy->calls.calls[0].arg.reference.get(), elsewhere);

  // The template still points at its own parts.
  EXPECT_EQ(holder->targetRef.get(), partTarget);
  // The copy has already been woken when Instantiate returns, under an ordinary live parent.
  EXPECT_TRUE(holderCopy->IsAwake());
}

}  // namespace
}  // namespace engine
