#pragma once
// A pretend object: the behaviour on the node of every interactive thing of a pretend-play scene. It
// gathers the components on its node and on descendant nodes that are not objects of their own,
// owns the tweens of those nodes and, on request, a gesture handler, carries its saved key/value
// record and knows its logical parent object. The game controller drives it through the lifecycle
// setup -> wake-up -> init -> (load, when saveable) -> start, then one update per frame.
//
// The component lists are filled during setup, wake-up and init. Afterwards a component only leaves
// them when it is destroyed (ForgetComponent, told by the game controller from the world's destroy
// pass at the end of a frame), never during a walk, so event deliveries and updates walk them by
// index without any guard.

#include <memory>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "foundation/componentable.h"
#include "pretend/core/component_interfaces.h"
#include "pretend/core/event_scope.h"
#include "pretend/core/save_object_data.h"

namespace engine {
class Node;
class RectTransform;
}  // namespace engine

namespace vantrel {
class CGestureHandler;
class CTweenChainer;
class ISceneStarter;
class ITween;
}  // namespace vantrel

namespace vantrel::pretend {

class BaseSenderEv;
class IGameController;

class PtdObject : public engine::Behaviour {
  QF_BEHAVIOUR(PtdObject)

 public:
  PtdObject();
  ~PtdObject() override;

  void Reflect(engine::Fields& f) override;

  // --- lifecycle, called by the game controller in this order ---
  void Setup();
  void OnAwakeGame();
  void InitObject(ISceneStarter& sceneStarter, IGameController& controller);
  // data may be null: a new empty record with the object's id is used.
  void OnLoad(SaveObjectDataPtr data);
  void OnStartGame();
  void UpdateObject(float dt);
  // Writes position ("x", "y", truncated to integers), "parent", whether the node lies under the main
  // root ("in_root") and its place among its siblings ("sibling") into ObjectData and returns it. An
  // object that is held or moving on its own is saved where it is going to rest.
  SaveObjectDataPtr OnSave();

  // Hands the event to every active component; all are asked whatever the others answer.
  void OnReceiveEvent(const BaseSenderEv& ev, EventScope scope);
  // this = the receiving object, other = the sending object.
  bool IsSibling(const PtdObject* other) const;
  // A component of this object is being destroyed: it leaves every list of the object (its id, the
  // index it had, stays with the others).
  void ForgetComponent(IComponent* comp);
  // Creates Gestures on the object's node if there is none yet.
  void InitGestureHandler();
  // Only the logical link; moving nodes is the caller's business.
  void SetParent(PtdObject* parent) { m_parent = parent; }

  // --- properties ---
  bool IsSaveable() const { return m_isSaveable; }
  const std::string& ObjectId() const { return m_objectId; }
  PtdObject* Parent() const { return m_parent; }
  bool IsInAction() const { return m_isInAction; }
  void SetIsInAction(bool inAction) { m_isInAction = inAction; }
  bool IsDestroyed() const { return m_isDestroyed; }
  void SetIsDestroyed(bool destroyed) { m_isDestroyed = destroyed; }
  engine::RectTransform* RootUiRect() const { return m_rootUiRect; }
  CComponentable<IComponent*>& ComponentSystem() { return m_componentSystem; }
  const CComponentable<IComponent*>& ComponentSystem() const { return m_componentSystem; }
  // Null before Setup.
  CTweenChainer* Tweener() const { return m_tweener.get(); }
  // Null until a component asks for one (InitGestureHandler).
  CGestureHandler* Gestures() const { return m_gestures.get(); }
  // Never null after Setup.
  SaveObjectData& ObjectData() const { return *m_objectData; }
  const SaveObjectDataPtr& ObjectDataPtr() const { return m_objectData; }
  IGameController* GameController() const { return m_gameController; }

  const std::vector<IUpdateableComponent*>& UpdateableComps() const { return m_updateableComps; }
  const std::vector<IActiveComponent*>& ActiveComps() const { return m_activeComps; }

  // Authored.
  bool m_isSaveable = false;

 private:
  // Where a save puts the object: its parent object, the node holding it, its anchored position there
  // and its place among that node's children.
  struct PlaceToSave {
    PtdObject* parent = nullptr;
    engine::Node* holder = nullptr;
    engine::Vec2 pos;
    size_t siblingIndex = 0;
  };
  PlaceToSave FindPlaceToSave() const;
  void Gather(engine::Node& node);
  void WalkDescendants(engine::Node& node);

  std::string m_objectId;
  PtdObject* m_parent = nullptr;
  bool m_isInAction = false;
  bool m_isDestroyed = false;
  engine::RectTransform* m_rootUiRect = nullptr;
  CComponentable<IComponent*> m_componentSystem;
  std::unique_ptr<CTweenChainer> m_tweener;
  std::unique_ptr<CGestureHandler> m_gestures;
  SaveObjectDataPtr m_objectData;
  std::vector<IUpdateableComponent*> m_updateableComps;
  std::vector<IActiveComponent*> m_activeComps;
  // The same components as m_activeComps, as components (told when the record has been loaded).
  std::vector<IComponent*> m_activeComponents;
  // Scratch list for gathering tweens during set-up and wake-up; released afterwards.
  std::vector<ITween*> m_foundTweens;
  IGameController* m_gameController = nullptr;
};

}  // namespace vantrel::pretend
