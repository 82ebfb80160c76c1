/*
 * Checks the life of the engine object: how it builds systems from prefab templates, starts and
 * updates them, survives scene changes, removes duplicates of itself and passes on global events.
 * The fixture registers recording types, writes their prefabs and two scenes as content, and Run
 * then starts the app, loads the first scene and plays one frame. Systems write their calls to a
 * shared log, which shows order across systems, while counters and pointers on each one show its
 * own state. Tests reach the engine through VantrelEngine::Instance(), so they do so after Run.
 */
#include "core/vantrel_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/game_persisters.h"
#include "core/observer.h"
#include "core/system.h"
#include "core_test_app.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/scene_loader.h"

namespace {

using coretest::CountInWorld;
using coretest::TestApp;
using vantrel::VantrelEngine;

// Every system call, in order, as "label.call".
using CallLog = std::vector<std::string>;

class RecordingSystem : public engine::Behaviour, public vantrel::ISystem {
  QF_BEHAVIOUR(RecordingSystem)

 public:
  explicit RecordingSystem(CallLog* log = nullptr) : m_log(log) {}
  // The label comes from the prefab, so two systems of the same type can be told apart in the log.
  // The expected "a.awake" also requires that fields are filled in before Awake runs.
  void Reflect(engine::Fields& f) override { f.Field("m_label", m_label); }

  void InitSystem() override {
    ++initCount;
    Note("init");
  }
  void StartSystem(VantrelEngine& gameEngine) override {
    ++startCount;
    startedWith = &gameEngine;
    Note("start");
  }
  void UpdateSystem(float dt) override {
    ++updateCount;
    lastDt = dt;
  }
  // The index is the scene's place in build.json: "first" gives scene0 and "second" gives scene1.
  void OnChangeScene(int index) override { Note("scene" + std::to_string(index)); }

  std::string m_label;
  int initCount = 0;
  int startCount = 0;
  int updateCount = 0;
  float lastDt = 0.0f;
  VantrelEngine* startedWith = nullptr;

 protected:
  void Awake() override { Note("awake"); }
  void Note(const std::string& what) {
    if (m_log) m_log->push_back(m_label + "." + what);
  }

 private:
  CallLog* m_log;
};

// Adds no behaviour of its own; it exists so that lookups by base type and by exact type can be
// compared. The inherited constructor lets its factory pass the log.
class DerivedSystem : public RecordingSystem {
  QF_BEHAVIOUR(DerivedSystem)

 public:
  using RecordingSystem::RecordingSystem;
};

// Looks a RecordingSystem (and itself) up from both start steps.
class LookupSystem : public engine::Behaviour, public vantrel::ISystem {
  QF_BEHAVIOUR(LookupSystem)

 public:
  void InitSystem() override {
    // InitSystem is not handed the engine, so the lookup goes through Instance(), which must
    // already be set while systems are being built.
    recordingInInit = VantrelEngine::Instance()->GetSystem<RecordingSystem>();
    selfInInit = VantrelEngine::Instance()->GetSystem<LookupSystem>();
  }
  void StartSystem(VantrelEngine& gameEngine) override {
    // Filled in the second step, to be compared with the results of the first: a null there and a
    // pointer here means the system joined the list in between.
    recordingInStart = gameEngine.GetSystem<RecordingSystem>();
    selfInStart = gameEngine.GetSystem<LookupSystem>();
  }
  void UpdateSystem(float) override {}
  void OnChangeScene(int) override {}

  RecordingSystem* recordingInInit = nullptr;
  RecordingSystem* recordingInStart = nullptr;
  LookupSystem* selfInInit = nullptr;
  LookupSystem* selfInStart = nullptr;
};

// A behaviour that is not a system.
class Plain : public engine::Behaviour {
  QF_BEHAVIOUR(Plain)
};

// Type test handed to the registry along with a factory. The dynamic_cast also accepts derived
// types, so a DerivedSystem counts as a RecordingSystem.
template <class T>
bool IsInstanceOf(const engine::Behaviour* b) {
  return dynamic_cast<const T*>(b) != nullptr;
}

// The label becomes both the node name and m_label, which is why a test can look for child nodes
// called "a" and "b". Both arguments are pasted in unescaped, so they must not contain quotes or
// backslashes.
std::string SystemPrefab(const std::string& type, const std::string& label) {
  return R"({ "root": { "name": ")" + label + R"(", "behaviours": [ { "type": ")" + type +
         R"(", "m_label": ")" + label + R"(" } ] } })";
}

// templatesJson must be a complete JSON array, such as ["prefabs/systems/a"] or [].
std::string EnginePrefab(const std::string& templatesJson) {
  return R"({ "root": { "name": "VantrelEngine", "behaviours": [ { "type": "VantrelEngine", "m_systemTemplates": )" +
         templatesJson + " } ] } }";
}

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& registry = engine::TypeRegistry::Global();
    CallLog* log = &m_log;
    // These two types need a factory of their own because it has to pass this fixture's log; the
    // types registered below it with Register are built without arguments.
    registry.Add(
        "RecordingSystem", [log] { return std::make_unique<RecordingSystem>(log); },
        &IsInstanceOf<RecordingSystem>);
    registry.Add(
        "DerivedSystem", [log] { return std::make_unique<DerivedSystem>(log); },
        &IsInstanceOf<DerivedSystem>);
    registry.Register<LookupSystem>();
    registry.Register<Plain>();

    m_t.Content("build.json", R"({ "scenes": ["first", "second"] })");
    m_t.Content("prefabs/systems/a.json", SystemPrefab("RecordingSystem", "a"));
    m_t.Content("prefabs/systems/b.json", SystemPrefab("RecordingSystem", "b"));
    m_t.Content("prefabs/systems/derived.json", SystemPrefab("DerivedSystem", "d"));
    m_t.Content("prefabs/systems/lookup.json",
                R"({ "root": { "name": "lookup", "behaviours": [ { "type": "LookupSystem" } ] } })");
    m_t.Content("prefabs/systems/plain.json",
                R"({ "root": { "name": "plain", "behaviours": [ { "type": "Plain" } ] } })");
    // This scene brings an engine of its own, so loading it sets a newcomer against the engine
    // that is already running. Stage is there to prove that the scene really arrived.
    m_t.Content("scenes/second.json",
                R"({ "nodes": [ { "prefab": "prefabs/engine" }, { "name": "Stage" } ] })");
  }

  // The first scene carries `engines` copies of the engine prefab.
  void FirstScene(int engines) {
    std::string nodes;
    // The comma goes before each entry but the first, so two engines give two prefab entries with
    // one comma between them.
    for (int i = 0; i < engines; ++i)
      nodes += std::string(i ? ", " : "") + R"({ "prefab": "prefabs/engine" })";
    m_t.Content("scenes/first.json", R"({ "nodes": [ )" + nodes + " ] }");
  }

  engine::App& Run(const std::string& templatesJson, int engines = 1) {
    // The engine prefab and the first scene differ from test to test, so they are written here,
    // before the app starts and loads them.
    m_t.Content("prefabs/engine.json", EnginePrefab(templatesJson));
    FirstScene(engines);
    engine::App& app = m_t.Start();
    EXPECT_TRUE(app.scenes().LoadSceneNow("first"));
    app.RunFrame();
    return app;
  }

  // Keeps the order of Systems() and leaves out systems of other types; a DerivedSystem is
  // included. There must be a live engine, as Instance() is used without a check.
  std::vector<RecordingSystem*> RecordingSystems() const {
    std::vector<RecordingSystem*> out;
    for (vantrel::ISystem* s : VantrelEngine::Instance()->Systems())
      if (auto* r = dynamic_cast<RecordingSystem*>(s)) out.push_back(r);
    return out;
  }

  TestApp m_t;
  CallLog m_log;
};

TEST_F(EngineTest, EachSystemIsInitialisedBeforeTheNextIsBuiltThenAllStartThenHearTheFirstScene) {
  Run(R"(["prefabs/systems/a", "prefabs/systems/b"])");
  // a is initialised before b is even built, whereas a.start waits for b.init. The scene call
  // comes last, so a system can count on every other one having started when it hears of the first
  // scene.
  const CallLog expected = {"a.awake", "a.init",  "b.awake",  "b.init",
                            "a.start", "b.start", "a.scene0", "b.scene0"};
  EXPECT_EQ(m_log, expected);

  VantrelEngine* engineObj = VantrelEngine::Instance();
  ASSERT_NE(engineObj, nullptr);
  ASSERT_EQ(engineObj->Systems().size(), 2u);
  // Systems live on child nodes of the engine's node, in template order.
  engine::Node* engineNode = engineObj->node();
  // Stops the test here on a wrong count, before Child(0) and Child(1) are asked for.
  ASSERT_EQ(engineNode->ChildCount(), 2u);
  EXPECT_EQ(engineNode->Child(0)->name(), "a");
  EXPECT_EQ(engineNode->Child(1)->name(), "b");
  for (RecordingSystem* s : RecordingSystems()) EXPECT_EQ(s->startedWith, engineObj);
}

TEST_F(EngineTest, UpdatesEverySystemOncePerFrameWithTheFrameDelta) {
  engine::App& app = Run(R"(["prefabs/systems/a", "prefabs/systems/b"])");
  m_t.backend().clock.SetDelta(0.25f);
  // Taken from the first system but compared with both, so the test also requires that they had
  // been updated equally often up to here.
  const int before = RecordingSystems()[0]->updateCount;
  app.RunFrame();
  app.RunFrame();
  for (RecordingSystem* s : RecordingSystems()) {
    EXPECT_EQ(s->updateCount, before + 2);
    EXPECT_FLOAT_EQ(s->lastDt, 0.25f);
  }
}

TEST_F(EngineTest, TwoEnginesInTheFirstSceneLeaveOneAndEverySystemStartsOnce) {
  engine::App& app = Run(R"(["prefabs/systems/a", "prefabs/systems/b"])", /*engines=*/2);
  EXPECT_EQ(CountInWorld<VantrelEngine>(app.world()), 1u);
  // Two templates in two engines would make four systems if both engines built theirs; two means
  // that just one engine did.
  EXPECT_EQ(CountInWorld<RecordingSystem>(app.world()), 2u);
  for (RecordingSystem* s : RecordingSystems()) {
    EXPECT_EQ(s->initCount, 1);
    EXPECT_EQ(s->startCount, 1);
  }
  // The counters above belong to systems that still exist. The log also holds calls made by
  // systems destroyed since, so a count of 1 rules out a duplicate that came and went.
  EXPECT_EQ(std::count(m_log.begin(), m_log.end(), "a.init"), 1);
  EXPECT_EQ(std::count(m_log.begin(), m_log.end(), "a.scene0"), 1);
}

TEST_F(EngineTest, TheEngineSurvivesSceneLoadsAndALaterSceneEngineRemovesItself) {
  engine::App& app = Run(R"(["prefabs/systems/a"])");
  VantrelEngine* first = VantrelEngine::Instance();
  // Kept to check after the scene change that the same object is still there, not an equal one
  // built anew.
  RecordingSystem* system = RecordingSystems().at(0);

  app.scenes().LoadScene("second");
  app.RunFrame();  // performs the load at the end of the frame
  app.RunFrame();  // removes the newcomer at the end of this one at the latest

  EXPECT_EQ(VantrelEngine::Instance(), first);
  EXPECT_EQ(CountInWorld<VantrelEngine>(app.world()), 1u);
  EXPECT_EQ(CountInWorld<RecordingSystem>(app.world()), 1u);
  EXPECT_EQ(RecordingSystems().at(0), system);
  EXPECT_EQ(system->initCount, 1);
  EXPECT_EQ(system->startCount, 1);
  EXPECT_NE(app.world().FindRoot("Stage"), nullptr);
  // Only a.scene1 is added by the second scene. A second a.awake would mean that the newcomer had
  // built its systems before it was removed.
  const CallLog expected = {"a.awake", "a.init", "a.start", "a.scene0", "a.scene1"};
  EXPECT_EQ(m_log, expected);
}

TEST_F(EngineTest, GetSystemFindsOnlyEarlierSystemsDuringInitAndEverySystemDuringStart) {
  Run(R"(["prefabs/systems/lookup", "prefabs/systems/a"])");
  auto* lookup = VantrelEngine::Instance()->GetSystem<LookupSystem>();
  ASSERT_NE(lookup, nullptr);
  // Lookup is the first template, so a has not been built when its InitSystem runs. By StartSystem
  // both are in the list.
  EXPECT_EQ(lookup->recordingInInit, nullptr);
  EXPECT_EQ(lookup->selfInInit, nullptr);  // a system joins the list after its own InitSystem
  EXPECT_EQ(lookup->recordingInStart, RecordingSystems().at(0));
  EXPECT_EQ(lookup->selfInStart, lookup);
}

TEST_F(EngineTest, GetSystemReturnsTheFirstOfSeveralAndDerivedSystemsAnswerForTheirBase) {
  Run(R"(["prefabs/systems/derived", "prefabs/systems/a", "prefabs/systems/b"])");
  VantrelEngine& e = *VantrelEngine::Instance();
  RecordingSystem* first = e.GetSystem<RecordingSystem>();
  ASSERT_NE(first, nullptr);
  // All three systems match RecordingSystem, d through its base class; d wins because its template
  // comes first.
  EXPECT_EQ(first->m_label, "d");
  EXPECT_EQ(e.GetSystem<DerivedSystem>(), first);
  // No template here provides this type, so the lookup gives null.
  EXPECT_EQ(e.GetSystem<vantrel::GamePersisters>(), nullptr);
}

TEST_F(EngineTest, TemplatesWithoutASystemOrThatCannotBeBuiltAreLoggedAndSkipped) {
  engine::LogCapture capture;
  // The first template builds but carries no system, the second has no content behind it, and the
  // third is good. Placing the good one last shows that neither failure ends the loop.
  Run(R"(["prefabs/systems/plain", "prefabs/systems/missing", "prefabs/systems/a"])");
  EXPECT_TRUE(
      capture.Contains(engine::LogLevel::Error, "system template prefabs/systems/plain has no system"));
  EXPECT_TRUE(
      capture.Contains(engine::LogLevel::Error, "system template prefabs/systems/missing cannot be built"));
  ASSERT_EQ(VantrelEngine::Instance()->Systems().size(), 1u);
  EXPECT_EQ(RecordingSystems().at(0)->m_label, "a");
  EXPECT_EQ(RecordingSystems().at(0)->startCount, 1);
}

struct Ping {
  int n;
};

// A plain object, neither a behaviour nor a system, which shows that global observers need not
// belong to a scene.
class PingObserver : public vantrel::IObserver<Ping> {
 public:
  void ReceiveMessage(const Ping& ev) override { heard.push_back(ev.n); }
  std::vector<int> heard;
};

TEST_F(EngineTest, TheGlobalMessengerReachesGlobalObservers) {
  // An engine without systems is enough, since the global messenger does not depend on them.
  Run("[]");
  VantrelEngine& e = *VantrelEngine::Instance();
  PingObserver observer;
  e.AddGlobalObserver(&observer);
  // Added twice on purpose: if both counted, the single Ping{1} would be heard as {1, 1}.
  e.AddGlobalObserver(&observer);
  e.BroadcastGlobalEvent(Ping{1});
  e.BroadcastGlobalEvent(std::string("not a ping"));
  e.RemoveGlobalObserver(&observer);
  e.BroadcastGlobalEvent(Ping{2});
  // The string has no observer of its type and Ping{2} comes after the removal, so one entry
  // remains.
  EXPECT_EQ(observer.heard, std::vector<int>{1});
}

// The engine prefab the game ships carries systems of every layer, so it is tested where all of the
// game's types are registered (tests/game/shell/menu_scene_test.cpp).

}  // namespace
