#include "pretend/core/ptd_game_controller.h"

#include <algorithm>

#include "core/game_persisters.h"
#include "core/vantrel_engine.h"
#include "engine/app.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/physical_screen.h"
#include "foundation/string_ext.h"
#include "pretend/core/collision_controller.h"
#include "pretend/core/debugger.h"
#include "pretend/core/destruction_controller.h"
#include "pretend/core/drawing_controller.h"
#include "pretend/core/event_records.h"
#include "pretend/core/ground_controller.h"
#include "pretend/core/layer_controller.h"
#include "pretend/core/ptd_object.h"
#include "pretend/core/ptd_persister.h"
#include "pretend/core/ptd_system.h"
#include "pretend/core/rate_game_prompt.h"
#include "pretend/core/sibling_order.h"
#include "ui/gesture_handler.h"

namespace vantrel::pretend {

PtdGameController::PtdGameController() : m_destroyWatch(*this) {}

PtdGameController::~PtdGameController() {
  StopWatching();
}

void PtdGameController::Reflect(engine::Fields& f) {
  f.Field("m_screenId", m_screenId);
  f.Field("m_mainScreen", m_mainScreen);
  f.Field("m_objectRoot", m_objectRoot);
  f.Field("m_layerGroup", m_layerGroup);
  f.Field("m_gameParticles", m_gameParticles);
}

// --- scene start ------------------------------------------------------------------------------

void PtdGameController::InitSceneController(ISceneStarter& sceneStarter) {
  VantrelEngine* gameEngine = sceneStarter.Engine();
  m_ptdSystem = gameEngine ? gameEngine->GetSystem<PtdSystem>() : nullptr;
  m_persisters = gameEngine ? gameEngine->GetSystem<GamePersisters>() : nullptr;
  m_persister = m_persisters ? m_persisters->GetPersister<PtdPersister>() : nullptr;
  if (!m_persister)
    engine::Log::Warning("ptd game controller " + node()->Path() +
                         ": no PtdPersister is running; the scene's state is neither restored nor saved");
  if (m_persister) m_persister->SetSceneData(m_screenId);
  m_rateGame = gameEngine ? gameEngine->GetSystem<IRateGamePrompt>() : nullptr;
  if (gameEngine && gameEngine != m_quitEngine) {
    gameEngine->AddGlobalObserver(this);
    m_quitEngine = gameEngine;
  }
}

void PtdGameController::OnDestroy() {
  // The engine lives for the whole run; when it has already gone (the end of a run), so has its
  // messenger.
  if (m_quitEngine && m_quitEngine == VantrelEngine::Instance()) m_quitEngine->RemoveGlobalObserver(this);
  m_quitEngine = nullptr;
  StopWatching();
}

void PtdGameController::StartSceneController(ISceneStarter& sceneStarter) {
  m_routeIndex.Clear();
  m_dataProviders.clear();
  CreateControllers();
  RegisterObjects(sceneStarter);
  StartWatching();

  for (PtdObject* obj : m_objectList) obj->InitObject(sceneStarter, *this);
  m_routeIndex.Build(m_objectList);

  // Each saveable object gets its record as GetObjectData would find it; looked up through one
  // table rather than one search of the scene's list per object.
  if (!m_saveableObjects.empty()) {
    const auto records = m_persister
                             ? m_persister->ObjectDataById()
                             : std::unordered_map<std::string, SaveObjectDataPtr, IdRuleHash, IdRuleEqual>{};
    for (PtdObject* obj : m_saveableObjects) {
      auto it = records.find(obj->ObjectId());
      SaveObjectDataPtr record =
          it != records.end() ? it->second : std::make_shared<SaveObjectData>(obj->ObjectId());
      obj->OnLoad(std::move(record));
    }
    // Only now: each load may have moved a node between holders and so shifted its old siblings.
    RestoreSiblingOrder(m_saveableObjects);
  }

  for (PtdObject* obj : m_objectList) obj->OnStartGame();
  for (const auto& controller : m_controllers) controller->OnStartGame();
  RequireDeliberateHomeTap();
}

void PtdGameController::RequireDeliberateHomeTap() {
  PtdObject* home = GetObjectById(kHomeButtonId);
  CGestureHandler* gestures = home ? home->Gestures() : nullptr;
  if (!gestures) return;
  const engine::App* application = app();
  const float pixelsPerMm = application
                                ? application->pixelsPerMillimetre()
                                : engine::ReferencePhone::kPixelsPerInch / engine::kMillimetresPerInch;
  gestures->SetDeliberateTap(kHomeTapMaxSeconds, kHomeTapMaxMoveMm * pixelsPerMm);
}

void PtdGameController::CreateControllers() {
  m_controllers.clear();
  m_controllers.reserve(5);
  // This order is the order of every later pass over the controllers: collision first, so a
  // collision found for a falling object stops its fall in the same frame.
  m_controllers.push_back(std::make_unique<PtdCollisionController>(*this));
  m_controllers.push_back(std::make_unique<PtdGroundController>(*this));
  m_controllers.push_back(std::make_unique<PtdDestructionController>(*this));
  m_controllers.push_back(
      std::make_unique<PtdLayerController>(m_layerGroup ? &m_layerGroup->rect() : nullptr));
  m_controllers.push_back(std::make_unique<PtdDrawingController>());
}

void PtdGameController::RegisterObjects(ISceneStarter&) {
  m_objects.clear();
  m_objectList.clear();
  m_saveableObjects.clear();
  if (!m_mainScreen) {
    engine::Log::Warning("ptd game controller " + node()->Path() +
                         ": no main screen, the scene has no objects");
    return;
  }
  // Inactive nodes included, in hierarchy order with the main screen node itself first. Each object
  // is set up and woken before the next is set up: an object's wake-up names it the parent of the
  // objects nested below it, before they are set up themselves.
  const std::vector<PtdObject*> found = m_mainScreen->GetBehavioursInChildren<PtdObject>(true);
  m_objects.reserve(found.size());
  m_objectList.reserve(found.size());
  for (PtdObject* obj : found) {
    obj->Setup();
    obj->OnAwakeGame();
    if (!m_objects.emplace(obj->ObjectId(), obj).second) {
      engine::Log::Error("ptd object with game object name = " + obj->node()->name() + " already exists");
      continue;
    }
    m_objectList.push_back(obj);
    if (obj->m_isSaveable) m_saveableObjects.push_back(obj);
  }
}

// --- destroyed objects ---------------------------------------------------------------------------

void PtdGameController::StartWatching() {
  if (m_watchedWorld || !world()) return;
  m_watchedWorld = world();
  m_watchedWorld->AddDestroyObserver(&m_destroyWatch);
}

void PtdGameController::StopWatching() {
  if (!m_watchedWorld) return;
  m_watchedWorld->RemoveDestroyObserver(&m_destroyWatch);
  m_watchedWorld = nullptr;
}

void PtdGameController::ObjectDestroyWatch::OnBehaviourDestroying(engine::Behaviour* behaviour) {
  if (auto* obj = dynamic_cast<PtdObject*>(behaviour))
    m_owner.ForgetObject(obj);
  else if (auto* comp = dynamic_cast<IComponent*>(behaviour))
    m_owner.ForgetComponent(comp);
}

void PtdGameController::ForgetObject(PtdObject* obj) {
  // Only addresses are compared until the object is known to be registered here.
  const auto it = std::find(m_objectList.begin(), m_objectList.end(), obj);
  if (it == m_objectList.end()) return;
  const auto index = static_cast<uint32_t>(it - m_objectList.begin());
  m_objectList.erase(it);
  std::erase(m_saveableObjects, obj);
  if (auto byId = m_objects.find(obj->ObjectId()); byId != m_objects.end() && byId->second == obj)
    m_objects.erase(byId);
  m_routeIndex.RemoveObject(index);
  // Its components stay behind when only the object behaviour goes: none of them is reached again,
  // and none keeps an owner that is about to be freed.
  for (IComponent* comp : obj->ComponentSystem().Components) {
    ForgetComponentInRegistries(comp);
    comp->SetOwner(nullptr);
  }
  for (const auto& controller : m_controllers) controller->OnObjectDestroyed(obj);
  for (PtdObject* other : m_objectList)
    if (other->Parent() == obj) other->SetParent(nullptr);
}

void PtdGameController::ForgetComponent(IComponent* comp) {
  PtdObject* owner = comp->Owner();
  if (!owner || std::find(m_objectList.begin(), m_objectList.end(), owner) == m_objectList.end()) return;
  owner->ForgetComponent(comp);
  if (auto* active = dynamic_cast<IActiveComponent*>(comp)) m_routeIndex.RemoveComponent(active);
  ForgetComponentInRegistries(comp);
}

void PtdGameController::ForgetComponentInRegistries(IComponent* comp) {
  if (auto* provider = dynamic_cast<IDataProvider<>*>(comp)) std::erase(m_dataProviders, provider);
  for (const auto& controller : m_controllers) controller->OnComponentDestroyed(comp);
}

// --- frame --------------------------------------------------------------------------------------

void PtdGameController::UpdateSceneController(float dt) {
  for (size_t i = 0; i < m_controllers.size(); ++i) m_controllers[i]->UpdateController(dt);
  for (size_t i = 0; i < m_objectList.size(); ++i) m_objectList[i]->UpdateObject(dt);

  engine::App* application = app();
  if (!application) return;
  if (application->input().KeyDown(engine::Key::S)) Save();
  if (application->input().KeyDown(engine::Key::Back)) HandleBackKey();
}

void PtdGameController::HandleBackKey() {
  if (m_rateGame && m_rateGame->IsViewShowing()) {
    if (!m_rateGame->IsViewTransitioning()) m_rateGame->HideView();
    return;
  }
  if (PtdObject* home = GetObjectById(kHomeButtonId)) {
    TapObject(home);
  } else if (PtdObject* back = GetObjectById(kBackButtonId)) {
    TapObject(back);
  }
}

void PtdGameController::TapObject(PtdObject* obj) {
  CGestureHandler* gestures = obj->Gestures();
  if (!gestures || !gestures->OnTapListeners.HasConnections()) return;
  gestures->OnTapListeners.Emit(engine::Vec2{0.0f, 0.0f});
}

// --- saving and leaving ---------------------------------------------------------------------------

void PtdGameController::Save() {
  if (!m_persister) return;
  StoreObjectRecords();
  if (m_persisters) m_persisters->SaveAll();
}

void PtdGameController::StoreObjectRecords() {
  if (!m_persister) return;
  m_persister->ClearSaveables();
  for (PtdObject* obj : m_saveableObjects) m_persister->SetObjectData(obj->OnSave());
}

void PtdGameController::ReceiveMessage(const ApplicationQuitEv&) {
  StoreObjectRecords();
}

void PtdGameController::ToScene(const std::string& sceneId) {
  if (m_ptdSystem && !m_ptdSystem->CanOpenScene(sceneId)) return;
  Save();
  for (const auto& controller : m_controllers) controller->OnExitGame();
  if (engine::App* application = app()) application->scenes().LoadScene(sceneId);
}

// --- the hub ----------------------------------------------------------------------------------------

engine::RectTransform* PtdGameController::MainRoot() const {
  return m_objectRoot ? &m_objectRoot->rect() : nullptr;
}

void PtdGameController::RetainComponent(IComponent* comp) {
  if (!comp) return;
  if (auto* provider = dynamic_cast<IDataProvider<>*>(comp)) m_dataProviders.push_back(provider);
  for (const auto& controller : m_controllers) controller->RetainComponent(comp);
}

void PtdGameController::OnComponentProcessed(IComponentController* processor, IComponent* comp) {
  for (const auto& controller : m_controllers)
    if (controller.get() != processor) controller->OnProcessedComponent(comp);
}

void PtdGameController::BeginComponentInteraction(PtdObject* obj) {
  for (const auto& controller : m_controllers) controller->BeginInteraction(obj);
}

void PtdGameController::ProcessComponentInteraction(PtdObject* obj) {
  for (const auto& controller : m_controllers) controller->ProcessInteraction(obj);
}

PtdObject* PtdGameController::GetObjectById(std::string_view id) const {
  auto it = m_objects.find(id);
  return it == m_objects.end() ? nullptr : it->second;
}

namespace {
EventScope ScopeOf(const PtdObject* receiver, const PtdObject* sender) {
  if (receiver == sender) return EventScope::Internal;
  return receiver->IsSibling(sender) ? EventScope::Sibling : EventScope::Global;
}
}  // namespace

bool PtdGameController::SameEvent(const EventLevel& a, const EventLevel& b) {
  // A loop is told by its event ids, whoever sends them: an event answered by several objects is one
  // loop, not one per object. Ids compare under the id rule; an event without one is told by its
  // sender id.
  auto same = [](const std::string& x, const std::string& y) {
    return x.empty() ? y.empty() : StringExt::IsEqual(x, y);
  };
  if (a.ev->m_eventId.empty() || b.ev->m_eventId.empty())
    return same(a.ev->m_eventId, b.ev->m_eventId) && same(a.ev->m_senderId, b.ev->m_senderId);
  return same(a.ev->m_eventId, b.ev->m_eventId);
}

void PtdGameController::WarnEventLoop(const EventLevel& refused) const {
  auto label = [](const EventLevel& level) {
    return level.ev->m_eventId + " (by " +
           (level.sender ? level.sender->ObjectId() : std::string("no object")) + ")";
  };
  engine::Log::Warning(
      "ptd game controller " + (node() ? node()->Path() : std::string()) + ": events nested more than " +
      std::to_string(engine::kMaxNesting) +
      " deep, so the chain is stopped: " + m_eventNesting.DescribeLoop(refused, SameEvent, label));
}

void PtdGameController::BroadcastEvent(PtdObject* senderOwner, const BaseSenderEv& ev) {
  if (!ev.IsSendable()) return;
  const EventLevel level{&ev, senderOwner};
  engine::NestingCap<EventLevel>::Scope nesting(m_eventNesting, level, SameEvent);
  if (nesting.entry() == engine::NestingCap<EventLevel>::Entry::Refused) WarnEventLoop(level);
  if (nesting.entry() != engine::NestingCap<EventLevel>::Entry::Entered) return;
  if (Debugger::Enabled)
    Debugger::Log("PtdGameController", "SENDING " + ev.ToString() + ", by PTDOBJECT with ID : " +
                                           (senderOwner ? senderOwner->ObjectId() : std::string()));
  if (!m_routeIndex.IsBuilt()) {
    BroadcastEventToAll(senderOwner, ev);
    return;
  }
  // Synchronous and depth first: a component that sends while reacting re-enters here, and that
  // delivery reaches every object before this walk goes on. The index lists never change after
  // start, so the nested walk and this one cannot disturb each other.
  // The scope is decided once per receiving object, before its first component is asked, as in the
  // plain walk: a component that attaches or sticks its object to the sender does not change the
  // scope its object's later components see. An object's targets are consecutive in walk order.
  uint32_t scopedObject = UINT32_MAX;
  EventScope scope = EventScope::Global;
  m_routeIndex.ForEachTarget(ev.m_eventId, [&](const EventRouteIndex::Target& t) {
    PtdObject* receiver = m_objectList[t.objectIndex];
    if (t.objectIndex != scopedObject) {
      scopedObject = t.objectIndex;
      scope = ScopeOf(receiver, senderOwner);
    }
    const bool taken = t.component->OnReceiveEvent(ev, scope);
    if (taken && Debugger::Enabled) {
      auto* behaviour = dynamic_cast<engine::Behaviour*>(t.component);
      Debugger::Log("PtdObject", "RECEIVED " + ev.ToString() + ", by PTDOBJECT = " +
                                     std::string(behaviour ? behaviour->TypeName() : "?"));
    }
  });
}

void PtdGameController::BroadcastEventToAll(PtdObject* senderOwner, const BaseSenderEv& ev) {
  if (!ev.IsSendable()) return;
  // By index over a list that never changes after start; nested deliveries re-enter safely.
  const size_t count = m_objectList.size();
  for (size_t i = 0; i < count; ++i) {
    PtdObject* receiver = m_objectList[i];
    receiver->OnReceiveEvent(ev, ScopeOf(receiver, senderOwner));
  }
}

}  // namespace vantrel::pretend
