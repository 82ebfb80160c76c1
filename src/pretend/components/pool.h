#pragma once
// PtdPoolable: a fixed pool of scene objects handed out one at a time (a cookie from the jar, a
// bubble from the wand). Each matching event hands out the first item not yet out, in the authored
// order; an item that has been destroyed (a destroyer swallowed it) goes back home the next frame
// and is free again. Handed-out items are remembered in the owner's record ("pool_release" followed
// by the component id, one value per item: its object id), so a revisit shows them again without
// sending their events.
//
// The run-out event goes out after a hand-out request that leaves no free item: when the last free
// item has just been handed out, and for every request to a pool that holds no items at all. A
// request while every item is already out changes nothing and sends nothing.

#include <string>
#include <string_view>
#include <vector>

#include "engine/fields.h"
#include "engine/math.h"
#include "pretend/core/component_interfaces.h"
#include "pretend/core/event_records.h"
#include "pretend/core/ptd_component_active.h"
#include "pretend/core/ptd_object.h"

namespace engine {
class Node;
}

namespace vantrel::pretend {

// A hand-out filter (no fields of its own).
class PoolableEv : public BaseReceiverEv {};

// The pool's own events: an item came back, the pool ran out.
class PoolableSenderEv : public BaseSenderEv {
 public:
  using BaseSenderEv::BaseSenderEv;
};

// One pool item: the authored object and its release event, and its home, taken at set-up.
class PoolItemData {
 public:
  engine::Ref<PtdObject> m_item;
  BaseSenderEv m_onReleaseEv;  // sent when the item is handed out

  // Run-time: the item's home.
  engine::Vec2 m_originPos;
  float m_originRotation = 0.0f;          // degrees, on screen
  engine::Ref<PtdObject> m_originParent;  // reads as null once that object is gone
  engine::Node* m_originTrasformParent = nullptr;

  void Reflect(engine::Fields& f);

  // Takes the home from where the item is now.
  void InitPoolItem();
  // Shows the item and marks it handed out.
  void Release();
  // Back home: under the home node at the home position and rotation, scale 1, the home parent
  // object; shown or hidden by showOnStart; no longer handed out.
  void Retain(bool showOnStart);

  bool IsReleased() const { return m_isReleased; }

 private:
  bool m_isReleased = false;
};

class PtdPoolable : public PtdComponentActive, public IUpdateableComponent {
  QF_BEHAVIOUR(PtdPoolable)

 public:
  void Reflect(engine::Fields& f) override;
  void InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) override;
  bool ReactToEvent(const BaseSenderEv& ev, EventScope scope) override;
  // The active state as every active component, then the saved items are handed out again, without
  // events.
  void OnLoaded() override;
  // Takes destroyed items back.
  void UpdateComponent(float dt) override;

  // Hands out the first free item (see the top of this file for the run-out event).
  void ReleaseItem();

  // "pool_release" followed by the component id.
  const std::string& SaveKey() const { return m_saveKey; }
  // The number of items not handed out.
  size_t FreeCount() const;

  // Authored.
  std::vector<PoolableEv> m_poolEvs;
  std::vector<PoolItemData> m_items;  // in hand-out order
  bool m_hasRetainEv = false;
  PoolableSenderEv m_retainEv;
  bool m_hasRunOutEv = false;
  PoolableSenderEv m_runOutEv;
  bool m_showOnStart = false;  // whether items are visible while they are in the pool

 private:
  std::string m_saveKey;
};

}  // namespace vantrel::pretend
