#pragma once
// The scene controller of every pretend-play scene. At start it builds the five component
// controllers, finds every pretend object under the main screen, sets them up, registers them by id,
// initialises them, restores the saved ones and starts everything; every frame it updates the
// controllers, then the objects, then handles the S key (save) and the back key. It is the only
// router of component events.
//
// Walked sets and their stability: the controllers are created at start and never change; objects
// are registered only during start; each object's component lists are fixed after its init. The one
// change afterwards is destruction: an object or component that is destroyed leaves every list here,
// in the routing index, in the component controllers and in its object (the world's destroy
// notification, see ObjectDestroyWatch), in the frame it is destroyed. Destroys are deferred to the
// end of the frame, so that removal never happens during a walk: every walk below (updates,
// deliveries, saves) runs over sets that cannot change under it, nested event deliveries included,
// and needs neither copies nor guards; a destroyed object is delivered to until the frame ends. A
// scene change requested from inside a walk (ToScene) only asks the engine, which performs the load
// at the end of the frame.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/application_quit_ev.h"
#include "core/observer.h"
#include "core/scene_controller.h"
#include "engine/behaviour.h"
#include "engine/nesting_cap.h"
#include "engine/world.h"
#include "pretend/core/event_route_index.h"
#include "pretend/core/i_component_controller.h"
#include "pretend/core/i_game_controller.h"

namespace vantrel {
class GamePersisters;
class VantrelEngine;
}  // namespace vantrel

namespace vantrel::pretend {

class IRateGamePrompt;
class PtdObject;
class PtdPersister;
class PtdSystem;

class PtdGameController : public engine::Behaviour,
                          public ISceneController,
                          public IGameController,
                          public IObserver<ApplicationQuitEv> {
  QF_BEHAVIOUR(PtdGameController)

 public:
  static constexpr std::string_view kHomeButtonId = "ButtonHome";
  // The home button leaves the scene, so a child's resting palm or long hold must not press it: it
  // taps only on a release this soon after the touch, this close to where it began.
  static constexpr float kHomeTapMaxSeconds = 1.0f;
  static constexpr float kHomeTapMaxMoveMm = 4.0f;
  static constexpr std::string_view kBackButtonId = "BackButtonGame";

  PtdGameController();
  ~PtdGameController() override;

  void Reflect(engine::Fields& f) override;

  // --- scene controller ---
  void InitSceneController(ISceneStarter& sceneStarter) override;
  void StartSceneController(ISceneStarter& sceneStarter) override;
  void UpdateSceneController(float dt) override;
  // Rebuilds the scene's saved list from the saveable objects and writes every persister's file.
  void Save();
  // The game is ending: the scene's saved list is rebuilt from the saveable objects, as a save
  // does; the engine writes the files right after.
  void ReceiveMessage(const ApplicationQuitEv& ev) override;

  // --- game controller ---
  engine::RectTransform* MainRoot() const override;
  void RetainComponent(IComponent* comp) override;
  void OnComponentProcessed(IComponentController* processor, IComponent* comp) override;
  void BeginComponentInteraction(PtdObject* obj) override;
  void ProcessComponentInteraction(PtdObject* obj) override;
  void BroadcastEvent(PtdObject* senderOwner, const BaseSenderEv& ev) override;
  void ToScene(const std::string& sceneId) override;
  PtdObject* GetObjectById(std::string_view id) const override;
  const std::vector<engine::Ref<engine::Behaviour>>& GetGameParticles() const override {
    return m_gameParticles;
  }

  // --- queries ---
  const std::vector<PtdObject*>& Objects() const { return m_objectList; }
  const std::vector<PtdObject*>& SaveableObjects() const { return m_saveableObjects; }
  const std::vector<std::unique_ptr<IComponentController>>& Controllers() const { return m_controllers; }
  PtdPersister* Persister() const { return m_persister; }
  const EventRouteIndex& RouteIndex() const { return m_routeIndex; }
  // Routes without the index: every active component of every object is asked (for comparisons).
  void BroadcastEventToAll(PtdObject* senderOwner, const BaseSenderEv& ev);
  // Drops the index until the scene starts again: every delivery, nested ones and those of the
  // components themselves included, then asks every component (for comparisons).
  void RouteWithoutIndex() { m_routeIndex.Clear(); }

  // Authored.
  std::string m_screenId;
  engine::NodeRef m_mainScreen;
  engine::NodeRef m_objectRoot;
  engine::NodeRef m_layerGroup;
  std::vector<engine::Ref<engine::Behaviour>> m_gameParticles;

 protected:
  const std::vector<IDataProvider<>*>& DataProviders() const override { return m_dataProviders; }
  void OnDestroy() override;

 private:
  struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  // One event being delivered, and the object that sent it.
  struct EventLevel {
    const BaseSenderEv* ev = nullptr;
    const PtdObject* sender = nullptr;
  };
  static bool SameEvent(const EventLevel& a, const EventLevel& b);
  void WarnEventLoop(const EventLevel& refused) const;

  // Tells the controller about objects and components being destroyed anywhere in the world.
  class ObjectDestroyWatch : public engine::DestroyObserver {
   public:
    explicit ObjectDestroyWatch(PtdGameController& owner) : m_owner(owner) {}
    void OnNodeDestroying(engine::Node*) override {}
    // Every behaviour of a destroyed node is announced too, so nodes need nothing of their own.
    void OnBehaviourDestroying(engine::Behaviour* behaviour) override;

   private:
    PtdGameController& m_owner;
  };

  void CreateControllers();
  void RegisterObjects(ISceneStarter& sceneStarter);
  void StartWatching();
  void StopWatching();
  // A registered object leaves every list; its components are forgotten everywhere and lose their
  // owner, and objects it was the parent of become free.
  void ForgetObject(PtdObject* obj);
  // A component of a registered object leaves its object's lists and every list here.
  void ForgetComponent(IComponent* comp);
  void ForgetComponentInRegistries(IComponent* comp);
  // Makes the home button's gestures tap only on a deliberate touch (see kHomeTapMaxSeconds).
  void RequireDeliberateHomeTap();
  void HandleBackKey();
  // The scene's saved list becomes one record per saveable object (nothing is written).
  void StoreObjectRecords();
  static void TapObject(PtdObject* obj);

  // Registered objects by ObjectId (exact text), and the same objects in registration order. Every
  // list here drops an object or component through ObjectDestroyWatch (the world's destroy
  // notification) when it is destroyed.
  std::unordered_map<std::string, PtdObject*, StringHash, std::equal_to<>> m_objects;
  std::vector<PtdObject*> m_objectList;
  std::vector<PtdObject*> m_saveableObjects;
  std::vector<std::unique_ptr<IComponentController>> m_controllers;
  std::vector<IDataProvider<>*> m_dataProviders;
  // Which components an event may concern; built once the objects are initialised (before that,
  // events walk every component).
  EventRouteIndex m_routeIndex;
  // The deliveries under way, nested in each other: content whose reactions answer each other in a
  // loop is stopped here, with one warning, instead of overflowing the stack.
  engine::NestingCap<EventLevel> m_eventNesting;
  IRateGamePrompt* m_rateGame = nullptr;
  PtdSystem* m_ptdSystem = nullptr;
  GamePersisters* m_persisters = nullptr;
  PtdPersister* m_persister = nullptr;
  // The engine this controller listens to for the end of the game (removed when the scene goes).
  VantrelEngine* m_quitEngine = nullptr;
  ObjectDestroyWatch m_destroyWatch;
  engine::World* m_watchedWorld = nullptr;
};

}  // namespace vantrel::pretend
