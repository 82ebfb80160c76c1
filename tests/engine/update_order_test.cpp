// The update walk keeps its order between frames and collects it again only when the tree changes:
// every change made during a frame (by an Update) must show in that same walk or the next one
// exactly as a walk of the whole tree would.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/node.h"
#include "engine/world.h"

namespace {

class Recorder final : public engine::Behaviour {
 public:
  Recorder(std::vector<std::string>* log, std::string name, std::vector<std::string>* starts = nullptr)
      : m_log(log), m_starts(starts), m_name(std::move(name)) {}
  std::string_view TypeName() const override { return "Recorder"; }
  void Start() override {
    if (m_starts) m_starts->push_back(m_name);
  }
  void Update(float) override {
    m_log->push_back(m_name);
    if (onUpdate) onUpdate();
  }
  std::function<void()> onUpdate;

 private:
  std::vector<std::string>* m_log;
  std::vector<std::string>* m_starts;
  std::string m_name;
};

// Keeps the default Update (which does nothing): it leaves the update order after its first frame.
class Idle final : public engine::Behaviour {
 public:
  Idle(std::vector<std::string>* starts, std::string name) : m_starts(starts), m_name(std::move(name)) {}
  std::string_view TypeName() const override { return "Idle"; }
  void Start() override { m_starts->push_back(m_name); }

 private:
  std::vector<std::string>* m_starts;
  std::string m_name;
};

struct Tree {
  // With `idle`, every node holds an Idle behaviour before its recorder, so the recorders move
  // within the order as the idle ones leave it.
  explicit Tree(bool idle = false) {
    root = world.CreateRoot("Root");
    if (idle) root->AddBehaviour<Idle>(&starts, "idle Root");
    for (const char* name : {"A", "B", "C"}) {
      engine::Node* n = root->AddChild(name);
      nodes.push_back(n);
      if (idle) n->AddBehaviour<Idle>(&starts, std::string("idle ") + name);
      recorders.push_back(n->AddBehaviour<Recorder>(&log, name, &starts));
    }
  }
  std::vector<std::string> Frame() {
    log.clear();
    starts.clear();
    world.Update(0.016f);
    return log;
  }
  engine::World world;
  engine::Node* root = nullptr;
  std::vector<engine::Node*> nodes;
  std::vector<Recorder*> recorders;
  std::vector<std::string> log;
  std::vector<std::string> starts;  // the Start calls of the last frame
};

using Names = std::vector<std::string>;

TEST(UpdateOrder, ChangesMadeDuringAnUpdateShowAsAWholeTreeWalkWould) {
  struct Case {
    const char* label;
    std::function<void(Tree&)> byA;  // what A's update does in the second frame
    Names second, third;
  };
  const std::vector<Case> cases = {
      {"switch off a later node", [](Tree& t) { t.nodes[2]->SetActive(false); }, {"A", "B"}, {"A", "B"}},
      {"switch off the parent of all", [](Tree& t) { t.root->SetActive(false); }, {"A"}, {}},
      {"disable a later behaviour",
       [](Tree& t) { t.recorders[1]->SetEnabled(false); },
       {"A", "C"},
       {"A", "C"}},
      // Destruction is deferred to the end of the frame: the node still takes part in this one.
      {"destroy a later node", [](Tree& t) { t.nodes[1]->Destroy(); }, {"A", "B", "C"}, {"A", "C"}},
      {"move the last node first",
       [](Tree& t) { t.nodes[2]->SetSiblingIndex(0); },
       {"A", "B", "C"},
       {"C", "A", "B"}},
      {"add a child with a behaviour",
       [](Tree& t) {
         t.nodes[0]->AddChild("D")->AddBehaviour<Recorder>(&t.log, "D");
         t.recorders[0]->onUpdate = nullptr;
       },
       {"A", "B", "C"},
       {"A", "D", "B", "C"}},
  };
  for (const bool idle : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.label) + (idle ? ", between idle behaviours" : ""));
      Tree t(idle);
      ASSERT_EQ(t.Frame(), (Names{"A", "B", "C"}));
      t.recorders[0]->onUpdate = [&t, &c] {
        c.byA(t);
        t.recorders[0]->onUpdate = nullptr;
      };
      EXPECT_EQ(t.Frame(), c.second);
      t.world.FlushDestroyed();
      EXPECT_EQ(t.Frame(), c.third);
    }
}

TEST(UpdateOrder, ANodeSwitchedBackOnBetweenFramesIsUpdatedAgain) {
  Tree t(true);
  t.Frame();
  t.nodes[1]->SetActive(false);
  EXPECT_EQ(t.Frame(), (Names{"A", "C"}));
  t.nodes[1]->SetActive(true);
  EXPECT_EQ(t.Frame(), (Names{"A", "B", "C"}));
  engine::Node* moved = t.nodes[0];
  moved->SetParent(t.nodes[2]);
  EXPECT_EQ(t.Frame(), (Names{"B", "C", "A"}));
}

// The start walk is skipped once every behaviour of the order has started; one that could not
// start yet (disabled, which changes nothing in the tree) must still start in the frame it is
// enabled, and one added later in the next frame.
TEST(UpdateOrder, ABehaviourEnabledOrAddedAfterTheOthersStartedStartsInItsFrame) {
  Tree t;
  t.recorders[1]->SetEnabled(false);
  EXPECT_EQ(t.Frame(), (Names{"A", "C"}));
  EXPECT_EQ(t.starts, (Names{"A", "C"}));
  EXPECT_EQ(t.Frame(), (Names{"A", "C"}));
  EXPECT_TRUE(t.starts.empty());
  t.recorders[1]->SetEnabled(true);
  EXPECT_EQ(t.Frame(), (Names{"A", "B", "C"}));
  EXPECT_EQ(t.starts, (Names{"B"}));
  EXPECT_EQ(t.Frame(), (Names{"A", "B", "C"}));
  EXPECT_TRUE(t.starts.empty());
  t.nodes[2]->AddBehaviour<Recorder>(&t.log, "D", &t.starts);
  EXPECT_EQ(t.Frame(), (Names{"A", "B", "C", "D"}));
  EXPECT_EQ(t.starts, (Names{"D"}));
}

// A behaviour keeping the default Update leaves the order only after it has started: one that is
// disabled at first still starts once it is enabled, and so does one added later.
TEST(UpdateOrder, AnIdleBehaviourStillStartsWhenEnabledOrAddedLater) {
  Tree t(true);
  engine::Behaviour* late = t.nodes[1]->AddBehaviour<Idle>(&t.starts, "late");
  late->SetEnabled(false);
  EXPECT_EQ(t.Frame(), (Names{"A", "B", "C"}));
  EXPECT_EQ(t.starts, (Names{"idle Root", "idle A", "A", "idle B", "B", "idle C", "C"}));
  EXPECT_EQ(t.Frame(), (Names{"A", "B", "C"}));
  EXPECT_TRUE(t.starts.empty());
  late->SetEnabled(true);
  EXPECT_EQ(t.Frame(), (Names{"A", "B", "C"}));
  EXPECT_EQ(t.starts, (Names{"late"}));
  t.nodes[2]->AddBehaviour<Idle>(&t.starts, "added");
  EXPECT_EQ(t.Frame(), (Names{"A", "B", "C"}));
  EXPECT_EQ(t.starts, (Names{"added"}));
  EXPECT_EQ(t.Frame(), (Names{"A", "B", "C"}));
  EXPECT_TRUE(t.starts.empty());
}

}  // namespace
