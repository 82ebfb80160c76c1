// What outlives what in a world: references to destroyed nodes and behaviours read as empty (however
// they were made: by hand, by copying, after a slot was reused), and destroy observers may come and
// go while they are told.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/node.h"
#include "engine/object_table.h"
#include "engine/type_registry.h"
#include "engine/world.h"

namespace engine {
namespace {

// An interface that does not derive from Behaviour. LifeMarker inherits from both, so a
// Ref<Greeter> made from a LifeMarker refers to it through its second base class.
class Greeter {
 public:
  virtual ~Greeter() = default;
  virtual int Greet() const = 0;
};

class LifeMarker final : public Behaviour, public Greeter {
  QF_BEHAVIOUR(LifetimeTestMarker)

 public:
  int Greet() const override { return 7; }
};

// Holds one reference to a node and one to a behaviour, so the copy tests can aim one outside the
// copied tree and the other inside it.
class LifeHolder final : public Behaviour {
  QF_BEHAVIOUR(LifetimeTestHolder)

 public:
  NodeRef place;
  Ref<LifeMarker> marker;
  void Reflect(Fields& f) override {
    f.Field("place", place);
    f.Field("marker", marker);
  }
};

// --- the slot table ---------------------------------------------------------------------------------

TEST(ObjectTableTest, ARemovedObjectsHandleNeverResolvesAgainEvenWhenItsSlotIsReused) {
  ObjectTable table;
  int a = 0;
  int b = 0;
  // Only the addresses matter here: no Node or Behaviour lives in these ints, so neither pointer
  // may be dereferenced.
  auto* nodeA = reinterpret_cast<Node*>(&a);
  auto* behaviourB = reinterpret_cast<Behaviour*>(&b);

  const ObjectHandle first = table.Add(nodeA);
  EXPECT_TRUE(table.IsLive(first));
  EXPECT_EQ(table.ResolveNode(first), nodeA);
  EXPECT_EQ(table.ResolveBehaviour(first), nullptr) << "a node's handle names no behaviour";
  EXPECT_FALSE(table.IsLive(ObjectHandle{})) << "the default handle names nothing";

  table.Remove(first);
  EXPECT_FALSE(table.IsLive(first));
  EXPECT_EQ(table.ResolveNode(first), nullptr);
  EXPECT_EQ(table.RemovedCount(), 1u);

  // The slot is reused (same index), with a new generation; the same address comes back too.
  const ObjectHandle second = table.Add(nodeA);
  EXPECT_EQ(second.index, first.index);
  EXPECT_NE(second.generation, first.generation);
  EXPECT_FALSE(table.IsLive(first));
  EXPECT_EQ(table.ResolveNode(first), nullptr);
  EXPECT_EQ(table.ResolveNode(second), nodeA);

  // The count of removals stays at 1 from the first Remove, so a stale handle neither frees the
  // slot's new owner nor counts as a removal.
  table.Remove(first);  // stale: ignored
  EXPECT_TRUE(table.IsLive(second));
  EXPECT_EQ(table.RemovedCount(), 1u);

  // The node behind `second` is still in the table, so this makes two live entries, one of each
  // kind.
  const ObjectHandle third = table.Add(behaviourB);
  EXPECT_EQ(table.ResolveBehaviour(third), behaviourB);
  EXPECT_EQ(table.LiveCount(), 2u);
  table.Remove(second);
  table.Remove(third);
  EXPECT_EQ(table.LiveCount(), 0u);
}

TEST(ObjectTableTest, EveryNodeAndAttachedBehaviourHoldsASlotUntilItIsFreed) {
  World world;
  // Slots are counted as a difference, so the test does not depend on what a new World already
  // holds.
  const size_t before = world.objects().LiveCount();
  Node* root = world.CreateRoot("Root");
  Node* child = root->AddChild("Child");
  child->AddBehaviour<LifeMarker>();
  // Three new slots: Root, Child and the marker on Child.
  EXPECT_EQ(world.objects().LiveCount(), before + 3);
  EXPECT_EQ(world.objects().ResolveNode(child->handle()), child);

  // Only the root is destroyed by hand; the count falling back to its start shows that the child
  // and its marker gave up their slots too.
  root->Destroy();
  world.FlushDestroyed();
  EXPECT_EQ(world.objects().LiveCount(), before);
}

// --- references --------------------------------------------------------------------------------------

// A scene: Root/Holder (the referenced node, with two markers) and Root/Other.
struct Scene {
  // The initialisers run in declaration order and each uses members above it, so the world must
  // stay first and each parent must come before its children. `first` must also be added before
  // `second`, as the Bind below expects to find it.
  World world;
  Node* root = world.CreateRoot("Root");
  Node* holder = root->AddChild("Holder");
  LifeMarker* first = holder->AddBehaviour<LifeMarker>();
  LifeMarker* second = holder->AddBehaviour<LifeMarker>();
  Node* other = root->AddChild("Other");
};

// One way of destroying part of a Scene, with what must be gone after the flush. The second marker
// has no flag: in these cases it goes only when Holder does, so nodeGoes covers it.
struct DestroyCase {
  const char* name;
  void (*destroy)(Scene&);
  bool nodeGoes;   // Holder is destroyed
  bool firstGoes;  // the first marker is destroyed
  bool otherGoes;  // Other is destroyed
};

class ReferenceDestroyTest : public ::testing::TestWithParam<DestroyCase> {};

TEST_P(ReferenceDestroyTest, ReferencesReadEmptyOnceTheirTargetIsFreedAndNotBefore) {
  const DestroyCase& c = GetParam();
  Scene s;
  const NodeRef node(s.holder);
  const Ref<LifeMarker> first(s.first);
  const Ref<Behaviour> firstAsBehaviour(s.first);
  const Ref<Greeter> firstAsInterface(s.first);
  const Ref<LifeMarker> second(s.second);
  Ref<LifeMarker> bound;
  // A failed bind would leave `bound` empty, and the cases in which the first marker goes would
  // then pass without testing anything.
  ASSERT_TRUE(bound.Bind(s.holder, ""));  // as the scene loader binds: the first marker on the node
  const NodeRef other(s.other);

  c.destroy(s);
  // Destroying is deferred to the end of the frame: until then every reference still reads.
  EXPECT_EQ(node.get(), s.holder);
  EXPECT_EQ(first.get(), s.first);

  s.world.FlushDestroyed();
  // Comparing emptiness with the flag lets one body check both outcomes. For TheBehaviourAlone,
  // nodeGoes is false and firstGoes is true, so `node` must still read while `first` is empty.
  EXPECT_EQ(node.get() == nullptr, c.nodeGoes);
  EXPECT_EQ(static_cast<bool>(node), !c.nodeGoes);
  EXPECT_EQ(first.get() == nullptr, c.firstGoes);
  EXPECT_EQ(first.node() == nullptr, c.firstGoes) << "a behaviour reference's node goes with it";
  EXPECT_EQ(firstAsBehaviour.get() == nullptr, c.firstGoes);
  EXPECT_EQ(firstAsInterface.get() == nullptr, c.firstGoes);
  EXPECT_EQ(bound.get() == nullptr, c.firstGoes);
  EXPECT_EQ(static_cast<bool>(first), !c.firstGoes);
  // Follows nodeGoes, not firstGoes: destroying the first marker alone must leave its neighbour on
  // the same node readable.
  EXPECT_EQ(second.get() == nullptr, c.nodeGoes);
  EXPECT_EQ(other.get() == nullptr, c.otherGoes);
  // An empty reference must not be followed, so the call is made only where the marker survives;
  // the 7 shows that the interface pointer still reaches the LifeMarker.
  if (!c.firstGoes) {
    EXPECT_EQ(firstAsInterface->Greet(), 7);
  }
}

// The last argument turns each case's name into part of the test's name, so names must be unique
// and free of spaces. ItsParent sets all three flags because destroying Root takes Holder, both
// markers and Other with it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReferenceDestroyTest,
    ::testing::Values(DestroyCase{"TheNode", [](Scene& s) { s.holder->Destroy(); }, true, true, false},
                      DestroyCase{"ItsParent", [](Scene& s) { s.root->Destroy(); }, true, true, true},
                      DestroyCase{"TheBehaviourAlone", [](Scene& s) { s.first->Destroy(); }, false, true,
                                  false},
                      DestroyCase{"ASibling", [](Scene& s) { s.other->Destroy(); }, false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReferenceTest, AnObjectMadeInTheFreedSlotOrAtTheFreedAddressIsNotTheOldTarget) {
  World world;
  Node* root = world.CreateRoot("Root");
  Node* gone = root->AddChild("Gone");
  const NodeRef oldNode(gone);
  const Ref<LifeMarker> oldMarker(gone->AddBehaviour<LifeMarker>());
  gone->Destroy();
  world.FlushDestroyed();
  // The allocator and the slot table both hand the freed places out again.
  std::vector<NodeRef> fresh;
  // Many new objects give the freed slot and memory more chances to be taken again. The old
  // references must stay empty whether or not that happens.
  for (int i = 0; i < 16; ++i) {
    Node* n = root->AddChild("New");
    n->AddBehaviour<LifeMarker>();
    fresh.emplace_back(n);
  }
  EXPECT_EQ(oldNode.get(), nullptr);
  EXPECT_EQ(oldMarker.get(), nullptr);
  for (const NodeRef& r : fresh) EXPECT_NE(r.get(), nullptr);
}

// The marker is never attached to a node, so the reference is empty although the pointer it was
// made from is not null.
TEST(ReferenceTest, ABehaviourOutsideAWorldGivesAnEmptyReference) {
  LifeMarker loose;
  EXPECT_FALSE(Ref<LifeMarker>(&loose));
  EXPECT_FALSE(NodeRef(nullptr));
}

// --- copies -------------------------------------------------------------------------------------------

class CopyLifetimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TypeRegistry::Global().Register<LifeMarker>();
    TypeRegistry::Global().Register<LifeHolder>();
    Node* templ = world.CreateRoot("Template");
    inside = templ->AddChild("Inside");
    inside->AddBehaviour<LifeMarker>();
    outside = world.CreateRoot("Outside");
    // The holder sits on Template itself, so holder->node() is the tree the tests copy. Inside
    // belongs to that tree and Outside is a root of its own, which makes `marker` an inner
    // reference and `place` an outer one.
    holder = templ->AddBehaviour<LifeHolder>();
    holder->place = NodeRef(outside);
    holder->marker = Ref<LifeMarker>(inside->GetBehaviour<LifeMarker>());
  }

  World world;
  // Plain pointers, unlike the references under test: once a target is destroyed and flushed, they
  // must not be followed.
  Node* inside = nullptr;
  Node* outside = nullptr;
  LifeHolder* holder = nullptr;
};

TEST_F(CopyLifetimeTest, ACopysReferencesAreHandlesToo) {
  Node* copy = world.Instantiate(*holder->node(), nullptr);
  ASSERT_NE(copy, nullptr);
  auto* copied = copy->GetBehaviour<LifeHolder>();
  EXPECT_EQ(copied->place.get(), outside);
  // The inner reference is redirected to the marker under the copy's own Inside, while the outer
  // one above keeps its target.
  EXPECT_EQ(copied->marker.get(), copy->FindChild("Inside")->GetBehaviour<LifeMarker>());

  // The original's inner target goes: the copy's points at its own copy and stays.
  inside->Destroy();
  outside->Destroy();
  world.FlushDestroyed();
  EXPECT_EQ(holder->place.get(), nullptr);
  EXPECT_EQ(holder->marker.get(), nullptr);
  EXPECT_EQ(copied->place.get(), nullptr) << "a kept outside target is checked like any reference";
  EXPECT_NE(copied->marker.get(), nullptr);
}

TEST_F(CopyLifetimeTest, ACopyMadeAfterATargetWentHasAnEmptyReference) {
  // The target is freed before the copy is made, so the original's `place` is already empty when
  // it is copied.
  outside->Destroy();
  world.FlushDestroyed();
  Node* copy = world.Instantiate(*holder->node(), nullptr);
  ASSERT_NE(copy, nullptr);
  auto* copied = copy->GetBehaviour<LifeHolder>();
  EXPECT_EQ(copied->place.get(), nullptr);
  EXPECT_FALSE(copied->place);
}

// --- destroy observers -----------------------------------------------------------------------------

// Counts what it is told; on its first node it stops watching, and stops `alsoRemove` watching.
class LeavingObserver final : public DestroyObserver {
 public:
  explicit LeavingObserver(World& w) : world(w) {}
  // Changes the world's observers from inside the call that tells them. It takes itself off first,
  // so it counts one node unless it is added again.
  void OnNodeDestroying(Node*) override {
    ++nodes;
    world.RemoveDestroyObserver(this);
    if (alsoRemove) world.RemoveDestroyObserver(alsoRemove);
    if (addOnLeave) world.AddDestroyObserver(addOnLeave);
  }
  void OnBehaviourDestroying(Behaviour*) override { ++behaviours; }

  World& world;
  DestroyObserver* alsoRemove = nullptr;
  DestroyObserver* addOnLeave = nullptr;
  int nodes = 0;
  int behaviours = 0;
};

TEST(DestroyObserverTest, ObserversMayStopAndStartWatchingWhileTheyAreTold) {
  World world;
  LeavingObserver leaving(world);
  LeavingObserver removed(world);
  LeavingObserver added(world);
  leaving.alsoRemove = &removed;
  leaving.addOnLeave = &added;
  // The order of adding matters: `leaving` has to be told first to take `removed` off before its
  // turn.
  world.AddDestroyObserver(&leaving);
  world.AddDestroyObserver(&removed);
  Node* a = world.CreateRoot("A");
  a->AddBehaviour<LifeMarker>();
  a->AddChild("Child");
  a->Destroy();
  world.FlushDestroyed();
  EXPECT_EQ(leaving.nodes, 1);
  // A carries a marker, so zero shows that `leaving` was no longer told when the marker's turn
  // came.
  EXPECT_EQ(leaving.behaviours, 0);
  EXPECT_EQ(removed.nodes, 0) << "removed before its turn";
  EXPECT_EQ(added.nodes, 1) << "added during the walk: told in the same walk, then leaves";
  Node* b = world.CreateRoot("B");
  b->Destroy();
  world.FlushDestroyed();
  // The 2 is one node for `leaving` and one for `added`, both from the first flush; destroying B
  // adds nothing.
  EXPECT_EQ(leaving.nodes + removed.nodes + added.nodes, 2) << "nobody is watching any more";
}

}  // namespace
}  // namespace engine
