/*
 * Loads a small JSON scene into a test app and checks how the scene starter finds, initialises,
 * starts and updates the controllers on the nodes it is given. Each controller keeps counters and
 * the results of its lookups, and writes its init and start calls to a log owned by the fixture.
 * SetUp registers the controller type before a scene can name it; Run then writes the scene, loads
 * it and plays one frame. When Run returns, the init and start calls have happened and a test can
 * read the controllers through their nodes.
 */
#include "core/scene_starter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/vantrel_engine.h"
#include "core_test_app.h"
#include "engine/log.h"
#include "engine/node.h"

namespace {

using coretest::TestApp;
using vantrel::ISceneController;
using vantrel::ISceneStarter;

using CallLog = std::vector<std::string>;

class RecordingController : public engine::Behaviour, public ISceneController {
  QF_BEHAVIOUR(RecordingController)

 public:
  // With a null log the controller still counts its calls, but Note writes nothing.
  explicit RecordingController(CallLog* log = nullptr) : m_log(log) {}

  void InitSceneController(ISceneStarter& starter) override {
    ++initCount;
    engineAtInit = starter.Engine();
    Note("init");
  }
  void StartSceneController(ISceneStarter& starter) override {
    ++startCount;
    firstAtStart = starter.GetController<RecordingController>();
    // OtherController is declared further down; this compiles because member function bodies are
    // treated as if they followed the whole class.
    otherAtStart = starter.GetController<OtherController>();
    Note("start");
  }
  // Updates are counted but not logged, so the expected log does not depend on how many frames
  // ran.
  void UpdateSceneController(float dt) override {
    ++updateCount;
    lastDt = dt;
  }

  // A type no controller of these scenes has.
  class OtherController : public ISceneController {};

  int initCount = 0;
  int startCount = 0;
  int updateCount = 0;
  float lastDt = 0.0f;
  vantrel::VantrelEngine* engineAtInit = nullptr;
  RecordingController* firstAtStart = nullptr;
  OtherController* otherAtStart = nullptr;

 private:
  void Note(const std::string& what) {
    // The node name tells the controllers apart, as in "A.init".
    if (m_log) m_log->push_back(node()->name() + "." + what);
  }
  CallLog* m_log;
};

class SceneStarterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The factory keeps a pointer to this fixture's own log, so the type is registered again for
    // each test.
    CallLog* log = &m_log;
    engine::TypeRegistry::Global().Add(
        "RecordingController", [log] { return std::make_unique<RecordingController>(log); },
        [](const engine::Behaviour* b) { return dynamic_cast<const RecordingController*>(b) != nullptr; });
    m_t.Content("build.json", R"({ "scenes": ["scene"] })");
    m_t.Content("prefabs/engine.json",
                R"({ "root": { "name": "VantrelEngine", "behaviours": [ { "type": "VantrelEngine" } ] } })");
  }

  // The argument is pasted into the scene as a JSON array, with "@A" standing for the node named
  // A. The starter is placed ahead of the engine prefab, yet its controllers are expected to see
  // the engine in their init step.
  engine::App& Run(const std::string& controllerObjs) {
    m_t.Content("scenes/scene.json", R"({ "nodes": [
      { "name": "SceneStarter", "behaviours": [ { "type": "SceneStarter", "m_sceneControllerObjs": )" +
                                         controllerObjs + R"( } ] },
      { "prefab": "prefabs/engine" },
      { "name": "A", "behaviours": [ { "type": "RecordingController" } ] },
      { "name": "B", "behaviours": [ { "type": "RecordingController" } ] },
      { "name": "Empty", "children": [ { "name": "Inner", "behaviours": [ { "type": "RecordingController" } ] } ] }
    ] })");
    engine::App& app = m_t.Start();
    // EXPECT is used because ASSERT returns without a value, which a function returning a
    // reference cannot do.
    EXPECT_TRUE(app.scenes().LoadSceneNow("scene"));
    app.RunFrame();
    return app;
  }

  // Works for root nodes of the scene only, since the result of FindRoot is used without a null
  // check; Inner has to be reached by its path.
  RecordingController* Controller(engine::App& app, const char* name) {
    return app.world().FindRoot(name)->GetBehaviour<RecordingController>();
  }

  TestApp m_t;
  // Members are destroyed in reverse order, so the log goes before the app; controllers must not
  // call Note while the app is being torn down.
  CallLog m_log;
};

TEST_F(SceneStarterTest, ANodeListedTwiceGivesOneControllerInitialisedStartedAndUpdatedOnce) {
  engine::App& app = Run(R"(["@A", "@B", "@A"])");
  // The second "@A" adds no lines, and both init calls come before the first start.
  const CallLog expected = {"A.init", "B.init", "A.start", "B.start"};
  EXPECT_EQ(m_log, expected);

  RecordingController* a = Controller(app, "A");
  RecordingController* b = Controller(app, "B");
  EXPECT_EQ(a->initCount, 1);
  EXPECT_EQ(a->startCount, 1);
  m_t.backend().clock.SetDelta(0.5f);
  // The frame inside Run may already have updated the controllers, so the test measures the change
  // over one frame instead of a total.
  const int before = a->updateCount;
  app.RunFrame();
  EXPECT_EQ(a->updateCount, before + 1);
  EXPECT_EQ(b->updateCount, before + 1);
  EXPECT_FLOAT_EQ(a->lastDt, 0.5f);
}

TEST_F(SceneStarterTest, ControllersSeeTheEngineAndLookEachOtherUpByType) {
  // The list names B first although the scene places A before B, so the lookup below tells list
  // order from node order.
  engine::App& app = Run(R"(["@B", "@A"])");
  RecordingController* a = Controller(app, "A");
  RecordingController* b = Controller(app, "B");
  ASSERT_NE(vantrel::VantrelEngine::Instance(), nullptr);
  EXPECT_EQ(a->engineAtInit, vantrel::VantrelEngine::Instance());
  EXPECT_EQ(a->firstAtStart, b);  // the first in authored order
  EXPECT_EQ(a->otherAtStart, nullptr);
  auto* starter = app.world().FindRoot("SceneStarter")->GetBehaviour<vantrel::SceneStarter>();
  EXPECT_EQ(starter->Engine(), vantrel::VantrelEngine::Instance());
}

TEST_F(SceneStarterTest, ANodeWithoutAControllerIsLoggedAndSkipped) {
  // Must exist before Run, because the error is logged while the scene is loaded and its first
  // frame runs.
  engine::LogCapture capture;
  engine::App& app = Run(R"(["@Empty", "@A"])");
  std::vector<std::string> errors;
  for (const engine::LogLine& l : capture.Lines())
    if (l.level == engine::LogLevel::Error) errors.push_back(l.text);
  // Comparing the whole list also proves that A, a valid entry, caused no error.
  EXPECT_EQ(errors, std::vector<std::string>{"scene controller objects Empty is not a scene controller"});
  // Only the node itself is searched, not its children.
  EXPECT_EQ(app.world().FindPath("Empty/Inner")->GetBehaviour<RecordingController>()->initCount, 0);
  // A stands behind the bad entry, so its start shows that the rest of the list was still handled.
  EXPECT_EQ(Controller(app, "A")->startCount, 1);
}

}  // namespace
