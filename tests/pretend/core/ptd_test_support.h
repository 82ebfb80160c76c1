#pragma once
// Headless pretend-play scenes for tests: a scratch content folder with an engine prefab that runs the
// persistence system (with the scene-state persister) and the pretend-play system, scene files built
// from small node lists, and test components that record what they receive into a shared log.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/core_test_app.h"
#include "core/game_persisters.h"
#include "core/vantrel_engine.h"
#include "engine/app.h"
#include "engine/node.h"
#include "engine/type_registry.h"
#include "pretend/core/component_interfaces.h"
#include "pretend/core/event_records.h"
#include "pretend/core/i_game_controller.h"
#include "pretend/core/parent_area_data.h"
#include "pretend/core/pretend_core_types.h"
#include "pretend/core/ptd_component_active.h"
#include "pretend/core/ptd_game_controller.h"
#include "pretend/core/ptd_object.h"
#include "pretend/core/ptd_persister.h"
#include "pretend/core/ptd_system.h"
#include "pretend/core/rate_game_prompt.h"
#include "pretend/core/save_keys.h"
#include "tween/tween_types.h"
#include "ui/gesture_handler.h"

namespace ptdtest {

using CallLog = std::vector<std::string>;
using namespace vantrel::pretend;

// The versatile test component. It records (when m_record) every event it is handed as
// "<object>.<component id> <event id> <scope>", reacts to the first of its own filters that matches
// (after the activator filters, and only while active): records "<object>.<id> took <event id>",
// writes m_writeKey = m_writeValue into its object's record, sends m_sendEv when m_hasSendEv, and asks
// for m_toScene when set. With m_logLifecycle it records its lifecycle calls.
class PtdTestReactor : public PtdComponentActive, public IUpdateableComponent {
  QF_BEHAVIOUR(PtdTestReactor)

 public:
  explicit PtdTestReactor(CallLog* log = nullptr) : m_log(log) {}

  void Reflect(engine::Fields& f) override {
    PtdComponentActive::Reflect(f);
    f.Field("m_filters", m_filters);
    f.Field("m_record", m_record);
    f.Field("m_logLifecycle", m_logLifecycle);
    f.Field("m_hasSendEv", m_hasSendEv);
    f.Field("m_sendEv", m_sendEv);
    f.Field("m_toScene", m_toScene);
    f.Field("m_writeKey", m_writeKey);
    f.Field("m_writeValue", m_writeValue);
    f.Field("m_sendOnUpdate", m_sendOnUpdate);
    f.Field("m_countUpdatesKey", m_countUpdatesKey);
  }

  void InitComponent(vantrel::ISceneStarter& starter, IGameController& controller) override {
    PtdComponentActive::InitComponent(starter, controller);
    Lifecycle("init");
  }
  void OnAwakeGame() override { Lifecycle("awake"); }
  void OnStartGame() override { Lifecycle("start"); }
  void OnLoaded() override {
    PtdComponentActive::OnLoaded();
    Lifecycle("loaded");
  }
  void Reinit() override {
    PtdComponentActive::Reinit();
    Lifecycle("reinit");
  }

  // Asked also while inactive, so a recorder hears everything; its filters only work while active.
  bool ReactsWhileInactive() const override { return true; }
  bool ReactToEvent(const BaseSenderEv& ev, EventScope scope) override {
    if (m_record) Note(ev.m_eventId + " " + ScopeName(scope));
    if (!IsActive()) return false;
    for (const BaseReceiverEv& filter : m_filters) {
      if (!filter.Matches(ev, scope, false)) continue;
      Note("took " + ev.m_eventId);
      React();
      return true;
    }
    return false;
  }

  // A recording reactor hears everything; otherwise it reacts only through its reflected filters.
  bool ReceivesEveryEvent() const override { return m_record; }

  void UpdateComponent(float) override {
    ++updates;
    if (!m_countUpdatesKey.empty())
      Owner()->ObjectData().InsertPair(KVData(m_countUpdatesKey, static_cast<int>(updates)));
    if (m_logLifecycle) Note("update");
    if (m_sendOnUpdate > 0 && updates == m_sendOnUpdate) React();
  }

  void React() {
    if (!m_writeKey.empty()) Owner()->ObjectData().InsertPair(KVData(m_writeKey, m_writeValue));
    if (m_hasSendEv) BroadcastEvent(m_sendEv);
    if (!m_toScene.empty()) m_gameController->ToScene(m_toScene);
  }

  static std::string ScopeName(EventScope scope) {
    switch (scope) {
      case EventScope::Internal:
        return "Internal";
      case EventScope::Global:
        return "Global";
      case EventScope::Sibling:
        return "Sibling";
    }
    return "?";
  }

  std::vector<BaseReceiverEv> m_filters;
  bool m_record = false;
  bool m_logLifecycle = false;
  bool m_hasSendEv = false;
  BaseSenderEv m_sendEv;
  std::string m_toScene;
  std::string m_writeKey;
  std::string m_writeValue;
  int m_sendOnUpdate = 0;  // > 0: React once in that update (counted from 1)
  std::string m_countUpdatesKey;
  int updates = 0;

 protected:
  void Note(const std::string& what) {
    if (m_log)
      m_log->push_back((Owner() ? Owner()->ObjectId() : std::string("?")) + "." + ComponentId() + " " + what);
  }

 private:
  void Lifecycle(const std::string& what) {
    if (m_logLifecycle) Note(what + " id=" + ComponentId());
  }
  CallLog* m_log;
};

// Counts every event it is handed, beyond its filters, and so asks for every event.
class PtdTestCountingReactor : public PtdTestReactor {
  QF_BEHAVIOUR(PtdTestCountingReactor)

 public:
  using PtdTestReactor::PtdTestReactor;
  bool ReceivesEveryEvent() const override { return true; }
  bool ReactToEvent(const BaseSenderEv& ev, EventScope scope) override {
    ++heard;
    return PtdTestReactor::ReactToEvent(ev, scope);
  }
  int heard = 0;
};

// Adds a reaction through filters of its own, one record down ("m_stage": { "m_filters": [...] }),
// and no routing code: the router finds them in its Reflect list. A match records
// "<object>.<id> took <event id>" as its parent's filters do.
class PtdTestStagedReactor : public PtdTestReactor {
  QF_BEHAVIOUR(PtdTestStagedReactor)

 public:
  struct Stage {
    std::vector<BaseReceiverEv> m_filters;
    void Reflect(engine::Fields& f) { f.Field("m_filters", m_filters); }
  };

  using PtdTestReactor::PtdTestReactor;
  void Reflect(engine::Fields& f) override {
    PtdTestReactor::Reflect(f);
    f.Field("m_stage", m_stage);
  }
  bool ReactToEvent(const BaseSenderEv& ev, EventScope scope) override {
    if (IsActive())
      for (const BaseReceiverEv& filter : m_stage.m_filters) {
        if (!filter.Matches(ev, scope, false)) continue;
        Note("took " + ev.m_eventId);
        return true;
      }
    return PtdTestReactor::ReactToEvent(ev, scope);
  }

  Stage m_stage;
};

// Asks for a gesture handler and records taps ("<object> tapped x,y"), writing "tapped" into its
// object's record.
class PtdTestTapTarget : public PtdComponentBase {
  QF_BEHAVIOUR(PtdTestTapTarget)

 public:
  explicit PtdTestTapTarget(CallLog* log = nullptr) : m_log(log) {}
  void Reflect(engine::Fields& f) override { f.Field("m_listen", m_listen); }
  void InitComponent(vantrel::ISceneStarter&, IGameController&) override {
    Owner()->InitGestureHandler();
    Owner()->Gestures()->SetTappable();
    if (!m_listen) return;
    m_tapConnection = Owner()->Gestures()->OnTapListeners.Connect([this](engine::Vec2 pos) {
      if (m_log)
        m_log->push_back(Owner()->ObjectId() + " tapped " + std::to_string(static_cast<int>(pos.x)) + "," +
                         std::to_string(static_cast<int>(pos.y)));
      Owner()->ObjectData().InsertPair(KVData("tapped", 1));
    });
  }
  bool m_listen = true;

 private:
  CallLog* m_log;
  engine::Connection m_tapConnection;
};

// Holds its object's children in a named area node: the answer to "where does my saved child go".
class PtdTestSlotProvider : public PtdComponentBase, public IDataProvider<ParentAreaData> {
  QF_BEHAVIOUR(PtdTestSlotProvider)

 public:
  void Reflect(engine::Fields& f) override { f.Field("m_slot", m_slot); }
  std::optional<ParentAreaData> ProvideData(SaveObjectData& data) override {
    std::string parent;
    if (!data.TryGetString(SaveKeys::Parent, parent) || parent != Owner()->ObjectId() || !m_slot)
      return std::nullopt;
    return ParentAreaData{&m_slot->rect()};
  }
  engine::NodeRef m_slot;
};

// A layerable and gravityable component that records what the component controllers ask of it.
class PtdTestPhysics : public PtdComponentBase, public ILayerable, public IGravityable {
  QF_BEHAVIOUR(PtdTestPhysics)

 public:
  explicit PtdTestPhysics(CallLog* log = nullptr) : m_log(log) {}
  void Reflect(engine::Fields& f) override { f.Field("m_pivot", m_pivot); }

  engine::RectTransform* LayerArea() const override { return Owner()->RootUiRect(); }
  float Pivot() const override { return m_pivot; }
  void SortLayer() override {
    Note("sort");
    Owner()->node()->SetAsLastSibling();
  }

  engine::RectTransform* GroundedArea() const override { return Owner()->RootUiRect(); }
  vantrel::Rect GroundBound() const override { return {}; }
  bool ShouldFall() const override { return m_shouldFall; }
  void SetShouldFall(bool v) override { m_shouldFall = v; }
  bool BeganLanded() const override { return m_beganLanded; }
  void SetBeganLanded(bool v) override { m_beganLanded = v; }
  void OnFalling(float) override { Note("fall"); }
  bool HasGrounded(float) override { return true; }

  float m_pivot = 0.0f;

 private:
  void Note(const std::string& what) {
    if (m_log) m_log->push_back(Owner()->ObjectId() + " " + what);
  }
  CallLog* m_log;
  bool m_shouldFall = false;
  bool m_beganLanded = false;
};

// A stand-in for the rate prompt's system.
class TestRatePrompt : public engine::Behaviour, public vantrel::ISystem, public IRateGamePrompt {
  QF_BEHAVIOUR(TestRatePrompt)

 public:
  void Reflect(engine::Fields&) override {}
  void InitSystem() override {}
  void StartSystem(vantrel::VantrelEngine&) override {}
  void UpdateSystem(float) override {}
  void OnChangeScene(int) override {}
  bool IsViewShowing() const override { return showing; }
  bool IsViewTransitioning() const override { return transitioning; }
  void HideView() override {
    ++hides;
    showing = false;
  }
  bool IsExceedCounter() const override { return false; }
  void Show(bool) override { showing = true; }
  void AddCount() override {}
  bool showing = false;
  bool transitioning = false;
  int hides = 0;
};

template <class T>
void RegisterWithLog(CallLog* log) {
  engine::TypeRegistry::Global().Add(
      std::string(T::kTypeName), [log] { return std::make_unique<T>(log); },
      [](const engine::Behaviour* b) { return dynamic_cast<const T*>(b) != nullptr; });
}

// One application over scratch folders, with scenes written by the test.
class PtdScene {
 public:
  explicit PtdScene(CallLog* log, bool withRatePrompt = false) {
    vantrel::RegisterTweenTypes(engine::TypeRegistry::Global());
    RegisterPretendCoreTypes(engine::TypeRegistry::Global());
    RegisterWithLog<PtdTestReactor>(log);
    RegisterWithLog<PtdTestCountingReactor>(log);
    RegisterWithLog<PtdTestStagedReactor>(log);
    RegisterWithLog<PtdTestTapTarget>(log);
    RegisterWithLog<PtdTestPhysics>(log);
    engine::TypeRegistry::Global().Register<PtdTestSlotProvider>();
    engine::TypeRegistry::Global().Register<TestRatePrompt>();
    t.Content("build.json", R"({ "scenes": ["a", "b"] })");
    std::string systems = R"("prefabs/systems/persisters", "prefabs/systems/ptd")";
    if (withRatePrompt) systems += R"(, "prefabs/systems/rate")";
    t.Content("prefabs/engine.json", R"({ "root": { "name": "VantrelEngine", "behaviours": [
      { "type": "VantrelEngine", "m_systemTemplates": [)" +
                                         systems + R"(] } ] } })");
    t.Content("prefabs/systems/persisters.json", R"({ "root": { "name": "GamePersisters",
      "behaviours": [ { "type": "GamePersisters" } ],
      "children": [ { "name": "PtdPersister", "behaviours": [ { "type": "PtdPersister" } ] } ] } })");
    t.Content("prefabs/systems/ptd.json",
              R"({ "root": { "name": "PtdSystem", "behaviours": [ { "type": "PtdSystem" } ] } })");
    t.Content("prefabs/systems/rate.json",
              R"({ "root": { "name": "Rate", "behaviours": [ { "type": "TestRatePrompt" } ] } })");
  }

  // A pretend-play scene: engine, starter, game controller and a canvas whose "Main/Objects" node
  // holds `objects` (a JSON array body of node objects). The main screen is Canvas/Main.
  void Scene(const std::string& name, const std::string& objects, const std::string& screenId = "") {
    const std::string id = screenId.empty() ? name : screenId;
    t.Content("scenes/" + name + ".json", R"({ "nodes": [
      { "prefab": "prefabs/engine" },
      { "name": "SceneStarter", "behaviours": [ { "type": "SceneStarter", "m_sceneControllerObjs": ["@GameController"] } ] },
      { "name": "GameController", "behaviours": [ { "type": "PtdGameController", "m_screenId": ")" +
                                              id + R"(",
          "m_mainScreen": "@Canvas/Main", "m_objectRoot": "@Canvas/Main/Objects", "m_layerGroup": "@Canvas/Main/Objects" } ] },
      { "name": "Canvas", "behaviours": [ { "type": "CanvasScaler", "referenceResolution": [640, 1136], "matchMode": "Expand" } ],
        "children": [ { "name": "Main", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1] }, "children": [
          { "name": "Objects", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1] }, "children": [ )" +
                                              objects + R"( ] } ] } ] }
    ] })");
  }

  engine::App& Start(const std::string& scene) {
    engine::App& app = t.Start();
    EXPECT_TRUE(app.scenes().LoadSceneNow(scene));
    return app;
  }

  engine::App& app() { return t.app(); }
  engine::World& world() { return t.app().world(); }
  PtdGameController* Controller() {
    engine::Node* n = world().FindRoot("GameController");
    return n ? n->GetBehaviour<PtdGameController>() : nullptr;
  }
  PtdObject* Object(const std::string& id) {
    PtdGameController* c = Controller();
    return c ? c->GetObjectById(id) : nullptr;
  }
  template <class T = PtdTestReactor>
  T* Comp(const std::string& objectId, size_t index = 0) {
    PtdObject* o = Object(objectId);
    if (!o || index >= o->ComponentSystem().Components.size()) return nullptr;
    return dynamic_cast<T*>(o->ComponentSystem().Components[index]);
  }
  PtdPersister* Persister() {
    auto* engineObj = vantrel::VantrelEngine::Instance();
    auto* persisters = engineObj ? engineObj->GetSystem<vantrel::GamePersisters>() : nullptr;
    return persisters ? persisters->GetPersister<PtdPersister>() : nullptr;
  }
  PtdSystem* System() {
    auto* engineObj = vantrel::VantrelEngine::Instance();
    return engineObj ? engineObj->GetSystem<PtdSystem>() : nullptr;
  }
  TestRatePrompt* RatePrompt() {
    auto* engineObj = vantrel::VantrelEngine::Instance();
    return engineObj ? engineObj->GetSystem<TestRatePrompt>() : nullptr;
  }

  coretest::TestApp t;
};

// A node with a PtdObject and the given extra behaviours (JSON objects) and children.
inline std::string ObjectNode(const std::string& name, const std::string& behaviours = "",
                              const std::string& children = "", bool saveable = false,
                              const std::string& rect = R"({ "pos": [0, 0], "size": [100, 100] })") {
  std::string s = R"({ "name": ")" + name + R"(", "rect": )" + rect +
                  R"(, "behaviours": [ { "type": "PtdObject", "m_isSaveable": )" +
                  (saveable ? "true" : "false") + " }";
  if (!behaviours.empty()) s += ", " + behaviours;
  s += " ]";
  if (!children.empty()) s += R"(, "children": [ )" + children + " ]";
  s += " }";
  return s;
}

// A filter as JSON.
inline std::string Filter(const std::string& scope, const std::string& eventId,
                          const std::string& senderId = "", const std::string& evCompare = "Match",
                          const std::string& senderCompare = "Match") {
  return R"({ "m_type": ")" + scope + R"(", "m_eventId": ")" + eventId + R"(", "m_compareEvType": ")" +
         evCompare + R"(", "m_senderId": ")" + senderId + R"(", "m_compareSenderType": ")" + senderCompare +
         R"(" })";
}

}  // namespace ptdtest
