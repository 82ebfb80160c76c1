#pragma once
// The dragging components: a child picks a scene object up with a finger and moves it.
//
//   PtdDraggable            the plain drag: the object follows the finger and stays where it is let go
//   PtdDragSnapBack         ...and glides back home at the end of every drag
//   PtdDragCol              ...reports the first drop target it is moved over, then stays locked there
//   PtdDragCounter          ...counts how often it is rubbed over a set of PtdDragCounterReceiver
//   PtdDragDrop             tests one drop target on release and glides home when it missed
//   PtdDragStay             plays a reaction on a target object each time it is dragged over it
//
// The finger's motion comes from the owner's gesture handler as swipe records (Delta: screen
// movement since the previous update; Pos: screen position; PressPos: where the finger went down).
// Handlers are virtual and bound once at set-up, so the gesture always reaches the most derived
// override. Positions are anchored positions in canvas units; overlap is tested on boxes measured
// against the canvas root.
//
// A dragged object keeps its grip: from the update that starts the drag on, the point where the
// finger went down on it stays under the finger. The swipe starts only once the finger has travelled
// the engine's and the gesture handler's thresholds, so the start already moves the object by all
// of that way, and whatever a move tests (drop targets, receivers, the reaction target) is tested
// there too. Each update places the object from the finger's position, never by adding up deltas.
//
// Tap to place (tap_lift.h): a tap on an object that has somewhere to go (a drop target, a receiver,
// a collision trigger of its own) lifts it; a tap on such a place then runs this very drag from
// where the object is to the tapped point, so whatever a finger's drop would do happens. An author
// switches it off for one object with "m_tapToPlace": false.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "audio/sfx_data.h"
#include "engine/math.h"
#include "foundation/rect_ext.h"
#include "pretend/components/resizeable_image.h"
#include "pretend/components/tap_lift.h"
#include "pretend/core/component_interfaces.h"
#include "pretend/core/event_records.h"
#include "pretend/core/ptd_component_active.h"
#include "pretend/core/ptd_object.h"
#include "ui/gesture_handler.h"

namespace engine {
class Node;
class RectTransform;
}  // namespace engine

namespace vantrel {
class CTweenMove;
class SfxManager;
}  // namespace vantrel

namespace vantrel::pretend {

class PtdDragCounterReceiver;

// The linear glide of a node to an anchored position that the snap-back components run and step
// themselves (it is not one of the object's named tweens).
class DragGlide {
 public:
  DragGlide();
  ~DragGlide();
  DragGlide(const DragGlide&) = delete;
  DragGlide& operator=(const DragGlide&) = delete;

  // Starts a new glide of `node` from where it is now; `onComplete` (may be empty) runs when it ends.
  void Start(engine::Node* node, engine::Vec2 pos, float duration, std::function<void()> onComplete);
  // Steps a running glide. True on the step that finishes it (the glide is then dropped).
  bool Step(float dt);
  bool IsRunning() const { return m_running; }
  // Where the glide ends (the anchored position it was started towards).
  engine::Vec2 Target() const { return m_target; }

 private:
  std::unique_ptr<CTweenMove> m_tween;
  engine::Vec2 m_target;
  bool m_running = false;
};

class PtdDraggable : public PtdComponentActive, public ITapPlaceable {
  QF_BEHAVIOUR(PtdDraggable)

 public:
  PtdDraggable();
  ~PtdDraggable() override;

  void Reflect(engine::Fields& f) override;
  void InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) override;

  virtual void OnStartSwipe(const SwipeEventData& data);
  virtual void OnSwiping(const SwipeEventData& data);
  virtual void OnEndSwipe(const SwipeEventData& data);

  // Active, and the owner is not busy with something else.
  bool CanStartDrag() const;
  bool HasDragged() const { return m_hasDragged; }

  // --- tap to place ---
  // Whether the object has a place a drop would take it to: only such an object is lifted by a tap.
  virtual bool HasTapPlaces() const;
  // Lifted by a tap (also while gliding back from a lift).
  bool IsLifted() const;
  // Runs the drag from where the object is to `screenPos` when a drop there would land (false, and
  // nothing moved, otherwise). Called by the lift holder with the object back in its pose.
  bool PlaceByTap(engine::Vec2 screenPos) override;
  engine::RectTransform* DragTarget() const { return m_dragTarget; }
  engine::RectTransform* LiftTarget() const override { return m_dragTarget; }
  void OnLiftChanged(bool lifted) override;
  bool KeepsSiblingOrder() const override { return m_siblingRemains; }
  // Lifted: where it was lifted from; otherwise none.
  std::optional<RestingPlace> GetRestingPlace() const override;

  // Authored.
  bool m_hasBeginEv = false;
  BaseSenderEv m_beginEv;
  bool m_hasEndEv = false;
  BaseSenderEv m_endEv;
  SfxData m_beginDragSfx;
  SfxData m_endDragSfx;
  ResizeableImage m_tapArea;
  bool m_parentRemains = false;   // false: a drag lifts the object out of its parent
  bool m_siblingRemains = false;  // false: a drag draws the object above its siblings
  bool m_tapToPlace = true;       // false: a tap never lifts the object (dragging is unchanged)

 protected:
  // Whether a drop where the object is now would land: by default, one of the owner's collision
  // triggers matches a contact with another object's collider area.
  virtual bool WouldLandHere() const;
  // The place it was lifted from, while lifted.
  std::optional<RestingPlace> LiftedRestingPlace() const;
  // Takes hold of the drag target where the finger went down, then puts that point under the finger.
  void Grab(const SwipeEventData& data);
  void FollowFinger(const SwipeEventData& data);
  // The plain drag start and end, without any override in between.
  void BeginDrag();
  void EndDrag();

  bool m_hasDragged = false;
  engine::Vec2 m_grabOffset;  // the press point minus the drag target's pivot, screen pixels
  SfxManager* m_sfxManager = nullptr;
  engine::RectTransform* m_dragTarget = nullptr;
  bool m_placingByTap = false;  // the drag PlaceByTap runs: the lift already played the pick sound

 private:
  void OnTap(engine::Vec2 pos);

  std::array<engine::Connection, 4> m_gestureConnections;  // swipe start, swiping, swipe end, tap
  engine::Ref<TapLift> m_tapLift;                          // the holder that lifted it last
};

class PtdDragSnapBack : public PtdDraggable, public IUpdateableComponent {
  QF_BEHAVIOUR(PtdDragSnapBack)

 public:
  void Reflect(engine::Fields& f) override;
  void InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) override;
  bool ReactToEvent(const BaseSenderEv& ev, EventScope scope) override;

  void OnStartSwipe(const SwipeEventData& data) override;
  void OnSwiping(const SwipeEventData& data) override;
  void OnEndSwipe(const SwipeEventData& data) override;

  void UpdateComponent(float dt) override;
  // Gliding, about to glide, or held and gliding home when let go: home (or the glide's end).
  std::optional<RestingPlace> GetRestingPlace() const override;

  // The owner's current parent and position become its home.
  void SetParent();
  // Glides home: back under the home parent's node, then a linear move to the home position.
  void SnapBack();

  bool IsLocked() const { return m_lockSwipe; }
  bool IsGliding() const { return m_snapBackTween.IsRunning(); }
  PtdObject* OriginParent() const { return m_originParent.get(); }
  engine::Vec2 OriginPos() const { return m_originPos; }

  // Authored.
  engine::NodeRef m_checkArea;  // the box for overlap tests; the owner's own rect when left empty
  float m_snapBackDuration = 0.0f;
  BaseReceiverEv m_setDefaultEv;
  BaseReceiverEv m_snapBackEv;
  BaseSenderEv m_successDropEv;

 protected:
  // The box of m_checkArea against the canvas root.
  Rect CheckBox() const;
  // Whether letting go now starts the glide home (not while locked where it was dropped).
  virtual bool GlidesHomeOnRelease() const { return !m_lockSwipe; }

  bool m_lockSwipe = false;
  engine::Ref<PtdObject> m_originParent;  // reads as null once that object is gone
  engine::Vec2 m_originPos;
  DragGlide m_snapBackTween;

 private:
  // A snap-back event waits one frame: it glides in the first update of a later frame than the one
  // it arrived in (events arrive during input handling as well as during updates).
  bool m_snapBackPending = false;
  long m_snapBackFrame = 0;
  long m_updates = 0;  // the frame clock when the component runs without an application
};

class PtdDragCol : public PtdDragSnapBack {
  QF_BEHAVIOUR(PtdDragCol)

 public:
  void Reflect(engine::Fields& f) override;

  void OnStartSwipe(const SwipeEventData& data) override;
  void OnSwiping(const SwipeEventData& data) override;
  bool HasTapPlaces() const override;

  // Authored: tested in list order, the first overlap wins.
  std::vector<engine::NodeRef> m_dropTargets;

 protected:
  bool WouldLandHere() const override;

 private:
  void TestDrop(const SwipeEventData& data);
};

class PtdDragCounter : public PtdDragSnapBack {
  QF_BEHAVIOUR(PtdDragCounter)

 public:
  void Reflect(engine::Fields& f) override;
  void InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) override;

  void OnStartSwipe(const SwipeEventData& data) override;
  void OnSwiping(const SwipeEventData& data) override;
  void OnEndSwipe(const SwipeEventData& data) override;
  // Its receivers are its places, until they are all full.
  bool HasTapPlaces() const override;

  // A receiver's count tween has finished at its maximum: once every receiver is full and has
  // finished its last count tween, the all-done event goes out (once).
  void OnCounterDone();
  // A receiver was reset: counting goes on.
  void OnCounterReset() { m_done = false; }
  bool IsDone() const { return m_done; }

  // Authored.
  BaseSenderEv m_onAllCounterDoneEv;
  std::vector<engine::Ref<PtdDragCounterReceiver>> m_targets;
  std::string m_tweenCount;  // the named tween a receiver plays on its own object for each count
  std::vector<SfxData> m_sfxs;

 protected:
  // Once every receiver is full it is left where it is let go.
  bool GlidesHomeOnRelease() const override { return PtdDragSnapBack::GlidesHomeOnRelease() && !m_done; }
  // Over a receiver that can still count.
  bool WouldLandHere() const override;

 private:
  // Counts on every receiver under the check area; one rub sound when any counted.
  void Rub();

  bool m_done = false;
};

class PtdDragCounterReceiver : public PtdComponentActive {
  QF_BEHAVIOUR(PtdDragCounterReceiver)

 public:
  void Reflect(engine::Fields& f) override;
  void InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) override;
  bool ReactToEvent(const BaseSenderEv& ev, EventScope scope) override;

  // Counts one when it may (active, not full, its count tween not running), sends the count event
  // and plays `tweenName` on its object; `counted` says whether it did.
  void IncCounter(const std::string& tweenName, bool& counted);
  bool IsDone() const { return m_counter == m_maxCounter; }
  bool IsPlaying() const { return m_isPlaying; }
  int Counter() const { return m_counter; }
  engine::RectTransform* GetUiRect() const { return m_rect; }
  void SetDragCounter(PtdDragCounter* dragCounter) { m_dragCounter = dragCounter; }

  // Authored.
  BaseSenderEv m_evExceedCounter;
  BaseSenderEv m_evOnCounter;  // the count is appended to its event id
  std::vector<BaseReceiverEv> m_evResetCount;
  int32_t m_maxCounter = 0;

 private:
  void OnCountTweenDone();

  PtdDragCounter* m_dragCounter = nullptr;
  engine::RectTransform* m_rect = nullptr;
  int m_counter = 0;
  bool m_isPlaying = false;
};

class PtdDragDrop : public PtdDraggable, public IUpdateableComponent {
  QF_BEHAVIOUR(PtdDragDrop)

 public:
  void Reflect(engine::Fields& f) override;
  void InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) override;
  bool ReactToEvent(const BaseSenderEv& ev, EventScope scope) override;
  // The home may move also while the component is inactive.
  bool ReactsWhileInactive() const override { return true; }

  void OnEndSwipe(const SwipeEventData& data) override;
  void UpdateComponent(float dt) override;
  bool HasTapPlaces() const override;
  // Gliding: the glide's end. Held: where letting go now would leave it (home after a miss).
  std::optional<RestingPlace> GetRestingPlace() const override;

  bool IsGliding() const { return m_snapBackTween.IsRunning(); }
  PtdObject* OriginParent() const { return m_originParent.get(); }

  // Authored.
  engine::NodeRef m_dropTarget;
  float m_snapBackDuration = 0.0f;
  bool m_hasSuccessDropEv = false;
  BaseSenderEv m_successDropEv;
  bool m_snapBackOnSuccess = false;
  bool m_hasChangeParentEv = false;
  BaseReceiverEv m_changeParentEv;
  engine::Ref<PtdObject> m_newParent;
  engine::NodeRef m_newRectArea;

 protected:
  bool WouldLandHere() const override;

 private:
  void GlideHome();
  bool IsOverDropTarget() const;

  engine::Ref<PtdObject> m_originParent;  // reads as null once that object is gone
  engine::Vec2 m_originPos;
  engine::NodeRef m_originArea;  // the node holding the object at home
  DragGlide m_snapBackTween;
};

class PtdDragStay : public PtdDraggable {
  QF_BEHAVIOUR(PtdDragStay)

 public:
  void Reflect(engine::Fields& f) override;
  bool ReactToEvent(const BaseSenderEv& ev, EventScope scope) override;

  void OnStartSwipe(const SwipeEventData& data) override;
  void OnSwiping(const SwipeEventData& data) override;

  int Counter() const { return m_counter; }

  // Authored.
  engine::Ref<PtdObject> m_target;
  std::string m_onCollidingTweenId;
  int32_t m_maxCount = 0;
  bool m_hasExceedMaxEv = false;
  BaseSenderEv m_onExceedMaxEv;
  bool m_hasCounterEv = false;
  BaseSenderEv m_onIncrementedEv;
  std::vector<BaseReceiverEv> m_onResetEv;

 private:
  // Plays the reaction on the target when the object is over it and may count again.
  void React();

  int m_counter = 0;
};

}  // namespace vantrel::pretend
