// Destroying pretend objects, or parts of them, in the middle of a running scene: while an event is
// being delivered and while the collision pass runs. After the frame in which it happens, nothing the
// game controller, the routing index, the component controllers or an object's tweens hold refers to
// what was destroyed, and later frames, deliveries and drops run over the survivors only.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "controller_test_support.h"
#include "engine/world.h"
#include "pretend/core/save_keys.h"
#include "pretend/core/save_object_data.h"
#include "tween/i_tween.h"
#include "tween/tween_chainer.h"
#include "tween/tween_types.h"

namespace pretendtest {
namespace {

// On its event, destroys something: the node at m_target (a path from the world's roots; empty: its
// own object's node), only the PtdObject on it ("object"), or only the TestEventLog on it ("log").
class TestDestroyer : public pt::PtdComponentActive {
  QF_BEHAVIOUR(TestDestroyer)

 public:
  void Reflect(engine::Fields& f) override {
    pt::PtdComponentActive::Reflect(f);
    f.Field("m_eventId", m_eventId);
    f.Field("m_target", m_target);
    f.Field("m_what", m_what);
  }
  bool ReactsWhileInactive() const override { return true; }
  // Its event id is plain text, not a filter the routing index can see.
  bool ReceivesEveryEvent() const override { return true; }
  bool ReactToEvent(const pt::BaseSenderEv& ev, pt::EventScope) override {
    if (m_done || ev.m_eventId != m_eventId) return false;
    m_done = true;
    engine::Node* target = m_target.empty() ? Owner()->node() : world()->FindPath(m_target);
    if (!target) return false;
    if (m_what == "object")
      target->GetBehaviour<pt::PtdObject>()->Destroy();
    else if (m_what == "log")
      target->GetBehaviour<TestEventLog>()->Destroy();
    else
      target->Destroy();
    return true;
  }

  std::string m_eventId;
  std::string m_target;
  std::string m_what = "node";

 private:
  bool m_done = false;
};

const std::string kLog = R"({ "type": "TestEventLog" })";
const std::string kObjects = "Canvas/Main/Objects/";

std::string Destroyer(const std::string& eventId, const std::string& target,
                      const std::string& what = "node") {
  return R"({ "type": "TestDestroyer", "m_eventId": ")" + eventId + R"(", "m_target": ")" + target +
         R"(", "m_what": ")" + what + R"(" })";
}

class DestroyMidSceneTest : public PretendSceneTest {
 protected:
  void SetUp() override {
    PretendSceneTest::SetUp();
    vantrel::RegisterTweenTypes(engine::TypeRegistry::Global());
    engine::TypeRegistry::Global().Register<TestDestroyer>();
  }

  // Everything still alive in the world, seen as a T.
  template <class T>
  std::set<const T*> Live() {
    std::set<const T*> out;
    for (const auto& root : App().world().roots())
      for (engine::Behaviour* b : root->GetBehavioursInChildren<engine::Behaviour>(true))
        if (const T* t = dynamic_cast<const T*>(b)) out.insert(t);
    return out;
  }

  // Every registry holds only what is alive. The entries are compared as addresses, never read, so
  // a stale entry fails the check instead of being touched.
  void ExpectOnlyLiveEntries() {
    const auto objects = Live<pt::PtdObject>();
    const auto components = Live<pt::IComponent>();
    const auto actives = Live<pt::IActiveComponent>();
    const auto tweens = Live<vantrel::ITween>();
    pt::PtdGameController* game = Game();
    for (const pt::PtdObject* o : game->Objects())
      ASSERT_TRUE(objects.count(o)) << "a destroyed object is listed";
    for (const pt::PtdObject* o : game->SaveableObjects()) ASSERT_TRUE(objects.count(o));
    for (const std::string id : {"boom", "after", "hit", "none"})
      game->RouteIndex().ForEachTarget(id, [&](const pt::EventRouteIndex::Target& t) {
        ASSERT_LT(t.objectIndex, game->Objects().size());
        EXPECT_TRUE(actives.count(t.component)) << "a destroyed component is routed to";
        const auto& own = game->Objects()[t.objectIndex]->ActiveComps();
        EXPECT_NE(std::find(own.begin(), own.end(), t.component), own.end()) << "routed to the wrong object";
      });
    for (const pt::PtdObject* o : game->Objects()) {
      for (const pt::IComponent* c : o->ComponentSystem().Components) EXPECT_TRUE(components.count(c));
      for (const pt::IActiveComponent* c : o->ActiveComps()) EXPECT_TRUE(actives.count(c));
      for (const vantrel::ITween* t : o->Tweener()->Tweens()) EXPECT_TRUE(tweens.count(t)) << o->ObjectId();
      EXPECT_TRUE(!o->Parent() || objects.count(o->Parent()));
    }
    auto* collision = Controller<pt::PtdCollisionController>();
    for (const pt::RetainedCollider& c : collision->Colliders()) EXPECT_TRUE(components.count(c.m_component));
    for (size_t i = 0; const pt::CollisionTask* task = collision->TaskAt(i); ++i) {
      EXPECT_TRUE(objects.count(task->Owner()));
      for (const pt::RetainedCollider& c : task->Targets()) EXPECT_TRUE(components.count(c.m_component));
      for (const pt::RetainedCollider& c : task->CheckedColliders())
        EXPECT_TRUE(components.count(c.m_component));
    }
    for (const pt::IGroundable* g : Controller<pt::PtdGroundController>()->Groundables())
      EXPECT_TRUE(Live<pt::IGroundable>().count(g));
    for (const pt::IGravityable* g : Controller<pt::PtdGroundController>()->Gravityables())
      EXPECT_TRUE(Live<pt::IGravityable>().count(g));
    for (const auto& l : Controller<pt::PtdLayerController>()->Layerables())
      EXPECT_TRUE(components.count(l.m_component));
    for (const auto& d : Controller<pt::PtdDestructionController>()->Destroyables())
      EXPECT_TRUE(components.count(d.m_component));
    for (const pt::ICanvas* c : Controller<pt::PtdDrawingController>()->Canvases())
      EXPECT_TRUE(Live<pt::ICanvas>().count(c));
  }

  // Later frames, a broadcast to everyone and a data-provider question run over the survivors.
  void PlayOn() {
    Frame(2);
    Game()->BroadcastEvent(nullptr, pt::BaseSenderEv("test", "after"));
    pt::SaveObjectData record("Anyone");
    record.InsertPair(pt::KVData(std::string(pt::SaveKeys::Parent), std::string("B")));
    (void)Game()->GetProviderData<pt::ParentAreaData>(record);
    Frame(2);
    ExpectOnlyLiveEntries();
  }
};

// --- during a delivery --------------------------------------------------------------------------------

// B's destroyer acts on "boom", delivered after A and before C. B has a part node (with a log, a
// gravity component and a playing tween) and a nested object N; every controller holds one of B's
// components.
struct BroadcastCase {
  const char* name;
  std::string target;  // for B's destroyer
  std::string what;
  std::vector<std::string> gone;       // object ids no longer registered
  std::vector<std::string> survivors;  // objects whose logs hear the later broadcast
};

class DestroyDuringBroadcastTest : public DestroyMidSceneTest,
                                   public ::testing::WithParamInterface<BroadcastCase> {};

TEST_P(DestroyDuringBroadcastTest, TheDestroyedIsGoneFromEveryListInTheSameFrame) {
  const BroadcastCase& c = GetParam();
  const std::string partTween = R"({ "type": "TweenMove", "m_tweenData": { "m_id": "tw" }, "m_type": "UiRect",
      "m_moveData": [ { "m_pos": [50, 0], "m_tween": { "m_timeData": { "m_duration": { "m_min": 5, "m_max": 5 } } } } ] })";
  Start(ObjectJson("A", {0, 0}, {100, 100}, kLog) + ", " +
        ObjectJson("B", {0, 0}, {100, 100},
                   Destroyer("boom", c.target, c.what) + ", " + kLog + ", " +
                       ColliderJson({{"b", "@" + kObjects + "B"}}) +
                       R"(, { "type": "TestGround" }, { "type": "TestLayer" }, { "type": "TestRespawn" },
                          { "type": "TestCanvas" })",
                   R"({ "name": "Part", "behaviours": [ )" + kLog + R"(, { "type": "TestGravity" }, )" +
                       partTween + " ] }, " + ObjectJson("N", {0, 0}, {10, 10}, kLog),
                   /*saveable=*/true) +
        ", " + ObjectJson("C", {0, 0}, {100, 100}, kLog));
  ASSERT_TRUE(Obj("B")->Tweener()->PlayExistingTween("tw"));
  Drop("B");  // a pending collision task of B's
  Frame();

  Game()->BroadcastEvent(Obj("A"), pt::BaseSenderEv("test", "boom"));
  // Destroys wait for the end of the frame: the delivery reached everyone.
  EXPECT_EQ(Comp<TestEventLog>("C")->received.size(), 1u);
  Frame();
  for (const std::string& id : c.gone) EXPECT_EQ(Obj(id), nullptr) << id;
  ExpectOnlyLiveEntries();
  PlayOn();
  for (const std::string& id : c.survivors) {
    ASSERT_NE(Obj(id), nullptr) << id;
    ASSERT_FALSE(Comp<TestEventLog>(id)->received.empty()) << id;
    EXPECT_EQ(Comp<TestEventLog>(id)->received.back().eventId, "after") << id;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DestroyDuringBroadcastTest,
    ::testing::Values(
        BroadcastCase{"ItsOwnObject", "", "node", {"B", "N"}, {"A", "C"}},
        BroadcastCase{"AnObjectAlreadyReached", kObjects + "A", "node", {"A"}, {"B", "C", "N"}},
        BroadcastCase{"AnObjectNotYetReached", kObjects + "C", "node", {"C"}, {"A", "B", "N"}},
        BroadcastCase{"ANestedObject", kObjects + "B/N", "node", {"N"}, {"A", "B", "C"}},
        BroadcastCase{"OnlyTheObjectBehaviourOfItsOwnNode", kObjects + "B", "object", {"B"}, {"A", "C", "N"}},
        BroadcastCase{"APartOfItsObject", kObjects + "B/Part", "node", {}, {"A", "B", "C", "N"}},
        BroadcastCase{"OneComponentOfAnotherObject", kObjects + "C", "log", {}, {"A", "B"}},
        BroadcastCase{"TheNodeHoldingEveryObject", "Canvas/Main/Objects", "node", {"A", "B", "C", "N"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- during the collision pass ------------------------------------------------------------------------

// Drop falls onto Target; Target's trigger sends "hit" to both, and a destroyer on one of them acts on
// it while the pass is running. Other is a third collider that stays.
struct CollisionCase {
  const char* name;
  bool destroyerOnTarget;
  std::string target;
  std::string gone;
};

class DestroyDuringCollisionTest : public DestroyMidSceneTest,
                                   public ::testing::WithParamInterface<CollisionCase> {};

TEST_P(DestroyDuringCollisionTest, ACollisionCallbackMayDestroyEitherSide) {
  const CollisionCase& c = GetParam();
  const std::string destroyer = ", " + Destroyer("hit", c.target);
  Start(ObjectJson("Target", {0, 0}, {100, 100},
                   ColliderJson({{"t", "@" + kObjects + "Target"}}, TriggerJson("drop", "t", "hit")) + ", " +
                       kLog + (c.destroyerOnTarget ? destroyer : "")) +
        ", " +
        ObjectJson("Drop", {10, 10}, {100, 100},
                   ColliderJson({{"drop", "@" + kObjects + "Drop"}}) + ", " + kLog +
                       (c.destroyerOnTarget ? "" : destroyer)) +
        ", " +
        ObjectJson("Other", {0, 20}, {100, 100},
                   ColliderJson({{"o", "@" + kObjects + "Other"}}) + ", " + kLog));
  Drop("Drop");
  Drop("Drop");  // a second task of the same drop, still pending when the first one hits
  Frame();
  EXPECT_EQ(Obj(c.gone), nullptr);
  EXPECT_EQ(Controller<pt::PtdCollisionController>()->PendingTaskCount(), 0u);
  ExpectOnlyLiveEntries();
  if (Obj("Drop")) Drop("Drop");
  PlayOn();
  EXPECT_EQ(Comp<TestEventLog>("Other")->received.back().eventId, "after");
}

INSTANTIATE_TEST_SUITE_P(Cases, DestroyDuringCollisionTest,
                         ::testing::Values(CollisionCase{"TheDroppedObject", true, kObjects + "Drop", "Drop"},
                                           CollisionCase{"TheTouchedObjectItself", true, "", "Target"},
                                           CollisionCase{"TheTouchedObjectFromTheDroppedSide", false,
                                                         kObjects + "Target", "Target"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A pending task loses a candidate, or its dropped object, to a destroy made elsewhere.
TEST_F(DestroyMidSceneTest, APendingCollisionTaskForgetsWhatWasDestroyed) {
  Start(ObjectJson("Drop", {0, 0}, {100, 100},
                   ColliderJson({{"drop", "@" + kObjects + "Drop"}}) + ", " +
                       Destroyer("boom", kObjects + "Near") + ", " + Destroyer("later", "")) +
        ", " + ObjectJson("Near", {0, 0}, {100, 100}, ColliderJson({{"near", "@" + kObjects + "Near"}})) +
        ", " + ObjectJson("Far", {0, 0}, {100, 100}, ColliderJson({{"far", "@" + kObjects + "Far"}})));
  Drop("Drop");  // no trigger anywhere: the task waits
  auto* collision = Controller<pt::PtdCollisionController>();
  ASSERT_EQ(collision->PendingTaskCount(), 1u);
  ASSERT_EQ(collision->TaskAt(0)->CheckedColliders().size(), 2u);

  Game()->BroadcastEvent(nullptr, pt::BaseSenderEv("test", "boom"));
  Frame();
  ASSERT_EQ(collision->PendingTaskCount(), 1u) << "the drop still waits for the others";
  ASSERT_EQ(collision->TaskAt(0)->CheckedColliders().size(), 1u);
  EXPECT_EQ(collision->TaskAt(0)->CheckedColliders()[0].Owner(), Obj("Far"));
  ExpectOnlyLiveEntries();

  Game()->BroadcastEvent(nullptr, pt::BaseSenderEv("test", "later"));
  Frame();
  EXPECT_EQ(collision->PendingTaskCount(), 0u) << "the dropped object is gone, and so is its task";
  ExpectOnlyLiveEntries();
  PlayOn();
}

}  // namespace
}  // namespace pretendtest
