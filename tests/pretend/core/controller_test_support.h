#pragma once
// Small components that play the roles the component controllers drive (falling, surfaces,
// respawning, depth sorting, canvases and drawers, event receivers), and a headless fixture that
// runs one pretend-play scene file with its game controller, a persistence system and the pretend
// system. Each component keeps a record of what was asked of it, for the tests to read.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/core_test_app.h"
#include "engine/app.h"
#include "engine/node.h"
#include "engine/rect_transform.h"
#include "engine/type_registry.h"
#include "engine/world.h"
#include "foundation/rect_ext.h"
#include "foundation/ui_rect_extensions.h"
#include "pretend/core/collider.h"
#include "pretend/core/collision_controller.h"
#include "pretend/core/component_interfaces.h"
#include "pretend/core/destruction_controller.h"
#include "pretend/core/drawing_controller.h"
#include "pretend/core/ground_controller.h"
#include "pretend/core/layer_controller.h"
#include "pretend/core/pretend_core_types.h"
#include "pretend/core/ptd_component_active.h"
#include "pretend/core/ptd_component_base.h"
#include "pretend/core/ptd_game_controller.h"
#include "pretend/core/ptd_object.h"

namespace pretendtest {

using engine::Vec2;
using vantrel::Rect;
using vantrel::UiRectExtensions;
namespace pt = vantrel::pretend;

inline engine::RectTransform* OwnerRect(const pt::IComponent& c) {
  return c.Owner() ? c.Owner()->RootUiRect() : nullptr;
}

// One event as a receiver saw it.
struct Received {
  std::string eventId;
  pt::EventScope scope;
  std::string area;       // for a collision: the dropped side's area id
  std::string otherArea;  // and the touched side's
  long frame;
};

// Records every event its object receives (after the activator filters) and every Reinit.
class TestEventLog : public pt::PtdComponentActive {
  QF_BEHAVIOUR(TestEventLog)

 public:
  bool ReactsWhileInactive() const override { return true; }
  bool ReceivesEveryEvent() const override { return true; }
  bool ReactToEvent(const pt::BaseSenderEv& ev, pt::EventScope scope) override {
    Received r{ev.m_eventId, scope, "", "", app() ? app()->frameCount() : 0};
    if (const auto* col = dynamic_cast<const pt::CollisionSenderEv*>(&ev)) {
      if (col->m_data.m_colliderData) r.area = col->m_data.m_colliderData->m_id;
      if (col->m_data.m_otherColliderData) r.otherArea = col->m_data.m_otherColliderData->m_id;
    }
    received.push_back(r);
    return true;
  }
  void Reinit() override {
    pt::PtdComponentActive::Reinit();
    ++reinitCount;
  }

  std::vector<Received> received;
  int reinitCount = 0;
};

// Falls at a constant speed (units per second) and comes to rest after m_restFrames calls of
// HasGrounded. Its ground bound is the owner's whole rect.
class TestGravity : public pt::PtdComponentBase, public pt::IGravityable {
  QF_BEHAVIOUR(TestGravity)

 public:
  void Reflect(engine::Fields& f) override {
    f.Field("m_fallSpeed", m_fallSpeed);
    f.Field("m_restFrames", m_restFrames);
  }

  engine::RectTransform* GroundedArea() const override { return OwnerRect(*this); }
  Rect GroundBound() const override {
    const engine::RectTransform* rt = OwnerRect(*this);
    return rt ? UiRectExtensions::RectAgainstRoot(*rt) : Rect{};
  }
  bool ShouldFall() const override { return m_shouldFall; }
  void SetShouldFall(bool shouldFall) override {
    m_shouldFall = shouldFall;
    if (!shouldFall) m_beganLanded = false;  // as the real gravityable: a new fall starts afresh
  }
  bool BeganLanded() const override { return m_beganLanded; }
  void SetBeganLanded(bool beganLanded) override {
    m_beganLanded = beganLanded;
    if (beganLanded) landedAtFrame = Frame();
  }
  void OnFalling(float dt) override {
    ++fallingCalls;
    if (engine::RectTransform* rt = OwnerRect(*this)) rt->anchoredPosition.y -= m_fallSpeed * dt;
  }
  bool HasGrounded(float) override {
    ++groundedCalls;
    return groundedCalls >= m_restFrames;
  }

  long Frame() const { return app() ? app()->frameCount() : 0; }

  float m_fallSpeed = 600.0f;
  int m_restFrames = 1;
  int fallingCalls = 0;
  int groundedCalls = 0;
  long landedAtFrame = -1;

 private:
  bool m_shouldFall = false;
  bool m_beganLanded = false;
};

// A surface: its area (default: the owner's rect) against the gravityable's bound.
class TestGround : public pt::PtdComponentBase, public pt::IGroundable {
  QF_BEHAVIOUR(TestGround)

 public:
  void Reflect(engine::Fields& f) override { f.Field("m_groundArea", m_groundArea); }
  bool IsGrounded(pt::IGravityable& g) override {
    ++askedCount;
    const engine::RectTransform* rt = m_groundArea ? &m_groundArea->rect() : OwnerRect(*this);
    return rt && vantrel::RectExt::Intersects(UiRectExtensions::RectAgainstRoot(*rt), g.GroundBound());
  }

  engine::NodeRef m_groundArea;
  int askedCount = 0;
};

// Respawning takes m_respawnFrames calls of Respawn; the last one answers false.
class TestRespawn : public pt::PtdComponentBase, public pt::IRespawnable {
  QF_BEHAVIOUR(TestRespawn)

 public:
  void Reflect(engine::Fields& f) override { f.Field("m_respawnFrames", m_respawnFrames); }
  bool HasRespawned() const override { return m_hasRespawned; }
  void SetHasRespawned(bool v) override { m_hasRespawned = v; }
  bool Respawn(float) override { return ++respawnCalls < m_respawnFrames; }
  void Reinit() override { ++reinitCount; }

  int m_respawnFrames = 3;
  int respawnCalls = 0;
  int reinitCount = 0;

 private:
  bool m_hasRespawned = false;
};

// Sorted by its foot line: the owner's anchored y minus half its height.
class TestLayer : public pt::PtdComponentBase, public pt::ILayerable {
  QF_BEHAVIOUR(TestLayer)

 public:
  engine::RectTransform* LayerArea() const override { return OwnerRect(*this); }
  float Pivot() const override {
    const engine::RectTransform* rt = OwnerRect(*this);
    return rt ? rt->anchoredPosition.y - rt->Height() / 2 : 0.0f;
  }
  void SortLayer() override {
    ++sortCalls;
    if (Owner()) Owner()->node()->SetAsLastSibling();
  }
  int sortCalls = 0;
};

struct Dot {
  Vec2 pos;
  engine::Color color;
  long frame;
};

class TestCanvas : public pt::PtdComponentBase, public pt::ICanvas {
  QF_BEHAVIOUR(TestCanvas)

 public:
  void Reflect(engine::Fields& f) override { f.Field("m_canvasArea", m_canvasArea); }
  engine::RectTransform* CanvasArea() const override {
    return m_canvasArea ? &m_canvasArea->rect() : nullptr;
  }
  void Draw(Vec2 worldPos, engine::Color color) override {
    dots.push_back({worldPos, color, app() ? app()->frameCount() : 0});
  }

  engine::NodeRef m_canvasArea;
  std::vector<Dot> dots;
};

class TestDrawer : public pt::PtdComponentBase, public pt::IDrawer {
  QF_BEHAVIOUR(TestDrawer)

 public:
  void Reflect(engine::Fields& f) override {
    f.Field("m_drawArea", m_drawArea);
    f.Field("m_color", m_color);
  }
  engine::RectTransform* DrawArea() const override { return m_drawArea ? &m_drawArea->rect() : nullptr; }
  engine::Color DrawColor() const override { return m_color; }

  engine::NodeRef m_drawArea;
  engine::Color m_color;
};

// Reacts once to an event (any scope) from inside the delivery: drops another object (a new
// interaction while the controllers may be in the middle of a pass) and reports an object's first
// component processed to every controller.
class TestReaction : public pt::PtdComponentActive {
  QF_BEHAVIOUR(TestReaction)

 public:
  void Reflect(engine::Fields& f) override {
    pt::PtdComponentActive::Reflect(f);
    f.Field("m_eventId", m_eventId);
    f.Field("m_dropId", m_dropId);
    f.Field("m_reportId", m_reportId);
  }
  bool ReactsWhileInactive() const override { return true; }
  // Its event id is a plain text, not a filter the router could find.
  bool ReceivesEveryEvent() const override { return true; }
  bool ReactToEvent(const pt::BaseSenderEv& ev, pt::EventScope) override {
    if (m_reacted || ev.m_eventId != m_eventId || !m_gameController) return false;
    m_reacted = true;
    if (pt::PtdObject* drop = m_gameController->GetObjectById(m_dropId)) {
      m_gameController->ProcessComponentInteraction(drop);
      drop->SetIsInAction(false);
    }
    if (pt::PtdObject* report = m_gameController->GetObjectById(m_reportId))
      m_gameController->OnComponentProcessed(nullptr, report->ComponentSystem().Components.at(0));
    return true;
  }

  std::string m_eventId;
  std::string m_dropId;
  std::string m_reportId;

 private:
  bool m_reacted = false;
};

inline void RegisterTestComponents(engine::TypeRegistry& r) {
  r.Register<TestEventLog>();
  r.Register<TestReaction>();
  r.Register<TestGravity>();
  r.Register<TestGround>();
  r.Register<TestRespawn>();
  r.Register<TestLayer>();
  r.Register<TestCanvas>();
  r.Register<TestDrawer>();
}

// A pretend-play scene "a" (and an empty scene "b") over a scratch content and data folder. The
// scene's objects are authored as the children of Canvas/Main/Objects (the object root and the layer
// group, stretched over the 640 x 1136 canvas, so a child's anchored position is its root position).
class PretendSceneTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  void SetUp() override {
    engine::TypeRegistry& r = engine::TypeRegistry::Global();
    pt::RegisterPretendCoreTypes(r);
    RegisterTestComponents(r);
    m_t.Content("build.json", R"({ "scenes": ["a", "b"] })");
    m_t.Content("prefabs/engine.json", R"({ "root": { "name": "VantrelEngine", "behaviours": [
      { "type": "VantrelEngine", "m_systemTemplates": ["prefabs/systems/persisters", "prefabs/systems/ptd"] } ] } })");
    m_t.Content("prefabs/systems/persisters.json", R"({ "root": { "name": "GamePersisters",
      "behaviours": [ { "type": "GamePersisters" } ],
      "children": [ { "name": "Ptd", "behaviours": [ { "type": "PtdPersister" } ] } ] } })");
    m_t.Content("prefabs/systems/ptd.json",
                R"({ "root": { "name": "PtdSystem", "behaviours": [ { "type": "PtdSystem" } ] } })");
    m_t.Content("scenes/b.json", SceneText("", "", "scene_b"));
  }

  static std::string SceneText(const std::string& objects, const std::string& extraMain = "",
                               const std::string& screenId = "scene_a") {
    return R"({ "nodes": [
      { "prefab": "prefabs/engine" },
      { "name": "SceneStarter", "behaviours": [ { "type": "SceneStarter", "m_sceneControllerObjs": ["@GameController"] } ] },
      { "name": "GameController", "behaviours": [ { "type": "PtdGameController", "m_screenId": ")" +
           screenId + R"(",
          "m_mainScreen": "@Canvas/Main", "m_objectRoot": "@Canvas/Main/Objects", "m_layerGroup": "@Canvas/Main/Objects" } ] },
      { "name": "Canvas", "behaviours": [ { "type": "CanvasScaler" } ],
        "children": [ { "name": "Main", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1] }, "children": [
          { "name": "Objects", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1] }, "children": [ )" +
           objects + R"( ] } )" + (extraMain.empty() ? "" : ", " + extraMain) + R"( ] } ] } ] })";
  }

  // Writes scene "a", starts the application on it and runs the scene start (no frame update yet).
  void Start(const std::string& objects, const std::string& extraMain = "") {
    m_t.Content("scenes/a.json", SceneText(objects, extraMain));
    engine::App& app = m_t.Start();
    m_t.backend().clock.SetDelta(kDt);
    ASSERT_TRUE(app.scenes().LoadSceneNow("a"));
    app.world().StartPending();
    ASSERT_NE(Game(), nullptr);
  }

  engine::App& App() { return m_t.app(); }
  // One frame of the application: controllers, then objects.
  void Frame(int count = 1) {
    for (int i = 0; i < count; ++i) App().RunFrame();
  }

  pt::PtdGameController* Game() {
    engine::Node* n = App().world().FindRoot("GameController");
    return n ? n->GetBehaviour<pt::PtdGameController>() : nullptr;
  }
  pt::PtdObject* Obj(std::string_view id) { return Game()->GetObjectById(id); }
  engine::Node* NodeAt(std::string_view path) { return App().world().FindPath(path); }
  template <class T>
  T* Comp(std::string_view id) {
    pt::PtdObject* o = Obj(id);
    return o ? o->ComponentSystem().GetComponent<T>() : nullptr;
  }
  template <class T>
  T* Controller() {
    for (const auto& c : Game()->Controllers())
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }

  // A drop as the drag component makes it: the interaction ends, then the object is no longer busy
  // with the drag (a controller that took it over, such as the ground, has set it busy itself).
  void Drop(std::string_view id, bool clearBusy = true) {
    pt::PtdObject* o = Obj(id);
    ASSERT_NE(o, nullptr) << id;
    Game()->ProcessComponentInteraction(o);
    if (clearBusy) o->SetIsInAction(false);
  }

  coretest::TestApp m_t;
};

// JSON for one pretend object at pos with size, with extra behaviours and children.
inline std::string ObjectJson(const std::string& name, Vec2 pos, Vec2 size, const std::string& behaviours,
                              const std::string& children = "", bool saveable = false) {
  auto num = [](float v) {
    std::string s = std::to_string(v);
    return s;
  };
  std::string json = R"({ "name": ")" + name + R"(", "rect": { "pos": [)" + num(pos.x) + ", " + num(pos.y) +
                     R"(], "size": [)" + num(size.x) + ", " + num(size.y) +
                     R"(] }, "behaviours": [ { "type": "PtdObject", "m_isSaveable": )" +
                     (saveable ? "true" : "false") + " }";
  if (!behaviours.empty()) json += ", " + behaviours;
  json += " ]";
  if (!children.empty()) json += R"(, "children": [ )" + children + " ]";
  json += " }";
  return json;
}

// A plain child node (an area) at pos with size.
inline std::string AreaJson(const std::string& name, Vec2 pos, Vec2 size) {
  return R"({ "name": ")" + name + R"(", "rect": { "pos": [)" + std::to_string(pos.x) + ", " +
         std::to_string(pos.y) + R"(], "size": [)" + std::to_string(size.x) + ", " + std::to_string(size.y) +
         "] } }";
}

// A collider with one area per (id, node path) and triggers given as JSON.
inline std::string ColliderJson(const std::vector<std::pair<std::string, std::string>>& areas,
                                const std::string& triggers = "") {
  std::string json = R"({ "type": "PtdCollider", "m_colliders": [)";
  for (size_t i = 0; i < areas.size(); ++i) {
    if (i) json += ", ";
    json += R"({ "m_id": ")" + areas[i].first + R"(", "m_area": ")" + areas[i].second + R"(" })";
  }
  json += R"(], "m_collisionTriggers": [)" + triggers + "] }";
  return json;
}

// A trigger: the dropped side's area id and the touched side's area id (Match unless given), and
// the event it sends.
inline std::string TriggerJson(const std::string& colliderId, const std::string& otherId,
                               const std::string& eventId, const std::string& compareCollider = "Match",
                               const std::string& compareOther = "Match") {
  return R"({ "m_colliderId": ")" + colliderId + R"(", "m_comparisonCollider": ")" + compareCollider +
         R"(", "m_otherColliderId": ")" + otherId + R"(", "m_comparisonOther": ")" + compareOther +
         R"(", "m_senderEv": { "m_senderId": "col", "m_eventId": ")" + eventId + R"(" } })";
}

}  // namespace pretendtest
