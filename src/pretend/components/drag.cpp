#include "pretend/components/drag.h"

#include <string>
#include <utility>

#include "engine/app.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/rect_transform.h"
#include "foundation/ui_rect_extensions.h"
#include "pretend/components/sfx_manager_ext.h"
#include "pretend/components/tap_lift.h"
#include "pretend/core/collider.h"
#include "pretend/core/i_game_controller.h"
#include "tween/easing.h"
#include "tween/tween_chainer.h"
#include "tween/tween_move.h"
#include "tween/tween_target.h"

namespace vantrel::pretend {

namespace {

Rect BoxOf(const engine::RectTransform& rt) {
  return UiRectExtensions::RectAgainstRoot(rt);
}

}  // namespace

// --- DragGlide ------------------------------------------------------------------------------------

DragGlide::DragGlide() = default;
DragGlide::~DragGlide() = default;

void DragGlide::Start(engine::Node* node, engine::Vec2 pos, float duration,
                      std::function<void()> onComplete) {
  if (!node) return;
  // A glide is started at the end of a drag or on an event, never per frame, so a fresh tween each
  // time costs nothing that matters and keeps the tween's state simple.
  m_tween = std::make_unique<CTweenMove>(node, pos, duration, Easing::Linear, TargetType::UiRect);
  m_target = pos;
  if (onComplete) m_tween->SetCompleteCallback(std::move(onComplete));
  m_tween->Play();
  m_running = true;
}

bool DragGlide::Step(float dt) {
  if (!m_running || !m_tween) return false;
  if (m_tween->UpdateTween(dt)) return false;
  m_running = false;
  return true;
}

// --- PtdDraggable -----------------------------------------------------------------------------------

PtdDraggable::PtdDraggable() = default;
PtdDraggable::~PtdDraggable() = default;

void PtdDraggable::Reflect(engine::Fields& f) {
  PtdComponentActive::Reflect(f);
  f.Field("m_hasBeginEv", m_hasBeginEv);
  f.Field("m_beginEv", m_beginEv);
  f.Field("m_hasEndEv", m_hasEndEv);
  f.Field("m_endEv", m_endEv);
  f.Field("m_beginDragSfx", m_beginDragSfx);
  f.Field("m_endDragSfx", m_endDragSfx);
  f.Field("m_tapArea", m_tapArea);
  f.Field("m_parentRemains", m_parentRemains);
  f.Field("m_siblingRemains", m_siblingRemains);
  f.Field("m_tapToPlace", m_tapToPlace);
}

void PtdDraggable::InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  m_tapArea.Resize();
  m_sfxManager = SfxManagerExt::FromEngine();
  PtdObject* owner = Owner();
  if (!owner || !owner->RootUiRect()) {
    engine::Log::Warning(std::string(TypeName()) + " on " + node()->Path() +
                         " has no pretend object; it cannot be dragged");
    return;
  }
  m_dragTarget = owner->RootUiRect();
  owner->InitGestureHandler();
  CGestureHandler* gestures = owner->Gestures();
  gestures->SetDraggable();
  if (m_tapToPlace) gestures->SetTappable();
  // Bound once; the calls are virtual, so a subclass's override is what the gesture reaches.
  m_gestureConnections = {
      gestures->OnStartSwipeListeners.Connect([this](SwipeEventData d) { OnStartSwipe(d); }),
      gestures->OnSwipingListeners.Connect([this](SwipeEventData d) { OnSwiping(d); }),
      gestures->OnEndSwipeListeners.Connect([this](SwipeEventData d) { OnEndSwipe(d); }),
      m_tapToPlace ? gestures->OnTapListeners.Connect([this](engine::Vec2 p) { OnTap(p); })
                   : engine::Connection{},
  };
}

bool PtdDraggable::CanStartDrag() const {
  const PtdObject* owner = Owner();
  return IsActive() && owner && !owner->IsInAction() && m_dragTarget && m_gameController;
}

void PtdDraggable::OnStartSwipe(const SwipeEventData& data) {
  // A finger takes a lifted object for a real drag: the lift ends where it was lifted from.
  if (!m_placingByTap && IsLifted()) m_tapLift->Release();
  // A refused start leaves m_hasDragged false, so the rest of this gesture moves nothing.
  if (!CanStartDrag()) return;
  BeginDrag();
  Grab(data);
  FollowFinger(data);
}

void PtdDraggable::BeginDrag() {
  PtdObject* owner = Owner();
  m_gameController->BeginComponentInteraction(owner);
  if (m_hasBeginEv) BroadcastEvent(m_beginEv);
  if (!m_parentRemains) {
    // Lifted out of whatever held it: free objects live under the scene's main root. The node keeps
    // its place on screen, so the object does not jump under the finger.
    if (engine::RectTransform* root = m_gameController->MainRoot())
      m_dragTarget->node()->SetParent(root->node(), true);
    owner->SetParent(nullptr);
  }
  if (!m_siblingRemains) m_dragTarget->node()->SetAsLastSibling();
  owner->SetIsInAction(true);
  m_hasDragged = true;
  if (!m_placingByTap) SfxManagerExt::Play(m_sfxManager, m_beginDragSfx);
}

void PtdDraggable::OnSwiping(const SwipeEventData& data) {
  if (m_hasDragged) FollowFinger(data);
}

void PtdDraggable::Grab(const SwipeEventData& data) {
  // Measured when the drag takes the object, after the lift out of the holder (which keeps its place
  // on screen), against where the object is then.
  if (m_dragTarget) m_grabOffset = data.PressPos - m_dragTarget->WorldPosition();
}

void PtdDraggable::FollowFinger(const SwipeEventData& data) {
  // In screen space and through the parent's transform, so the grip holds at any canvas scale and
  // under a scaled or turned holder.
  if (m_dragTarget) m_dragTarget->SetWorldPosition(data.Pos - m_grabOffset);
}

void PtdDraggable::OnEndSwipe(const SwipeEventData&) {
  EndDrag();
}

void PtdDraggable::EndDrag() {
  if (!m_hasDragged) return;
  PtdObject* owner = Owner();
  m_gameController->ProcessComponentInteraction(owner);
  SfxManagerExt::Play(m_sfxManager, m_endDragSfx);
  m_hasDragged = false;
  owner->SetIsInAction(false);
  if (m_hasEndEv) BroadcastEvent(m_endEv);
}

void PtdDraggable::OnTap(engine::Vec2) {
  if (!m_tapToPlace || !CanStartDrag() || !HasTapPlaces()) return;
  engine::RectTransform* root = m_gameController->MainRoot();
  TapLift* holder = root ? TapLift::ForScene(*root) : nullptr;
  // Another component of the same object, or another object, may hold the lift already.
  if (!holder || !holder->Lift(*this)) return;
  m_tapLift = engine::Ref<TapLift>(holder);
  SfxManagerExt::Play(m_sfxManager, m_beginDragSfx);
}

void PtdDraggable::OnLiftChanged(bool lifted) {
  if (PtdObject* owner = Owner()) owner->SetIsInAction(lifted);
}

bool PtdDraggable::IsLifted() const {
  const TapLift* holder = m_tapLift.get();
  return holder && holder->IsLifted(*this);
}

std::optional<RestingPlace> PtdDraggable::LiftedRestingPlace() const {
  if (!IsLifted() || !Owner()) return std::nullopt;
  return RestingPlace{Owner()->Parent(), nullptr, m_tapLift->LiftOrigin()};
}

std::optional<RestingPlace> PtdDraggable::GetRestingPlace() const {
  return LiftedRestingPlace();
}

bool PtdDraggable::HasTapPlaces() const {
  const PtdObject* owner = Owner();
  if (!owner) return false;
  std::vector<PtdCollider*> own;
  owner->node()->GetBehaviours(own);
  for (const PtdCollider* collider : own)
    if (!collider->m_collisionTriggers.empty()) return true;
  return false;
}

bool PtdDraggable::WouldLandHere() const {
  const PtdObject* owner = Owner();
  engine::RectTransform* root = m_gameController ? m_gameController->MainRoot() : nullptr;
  if (!owner || !root) return false;
  std::vector<PtdCollider*> own;
  owner->node()->GetBehaviours(own);
  // The contacts a drop's collision task would try, read without firing anything: an area of the
  // object's own active colliders against an area of another object's active collider, where a
  // trigger of either side matches the pair.
  const std::vector<PtdCollider*> others = root->node()->GetBehavioursInChildren<PtdCollider>();
  const auto matches = [](const PtdCollider& c, const OnCollideData& contact) {
    for (const CollisionData& trigger : c.m_collisionTriggers)
      if (trigger.Matches(contact)) return true;
    return false;
  };
  for (PtdCollider* mine : own) {
    if (!mine->IsActive()) continue;
    for (PtdCollider* other : others) {
      if (other->Owner() == owner || !other->IsActive()) continue;
      for (const ColliderData& myArea : mine->m_colliders) {
        if (!myArea.Area()) continue;
        for (const ColliderData& otherArea : other->m_colliders) {
          if (!otherArea.Area() || !RectExt::Intersects(BoxOf(*myArea.Area()), BoxOf(*otherArea.Area())))
            continue;
          const OnCollideData contact{mine, &myArea, other, &otherArea};
          if (!contact.IsSticking() && (matches(*mine, contact) || matches(*other, contact))) return true;
        }
      }
    }
  }
  return false;
}

bool PtdDraggable::PlaceByTap(engine::Vec2 screenPos) {
  if (!m_dragTarget || !CanStartDrag()) return false;
  const engine::Vec2 from = m_dragTarget->WorldPosition();
  // Tried where the drag would leave it: under the node the drag moves it to (boxes are measured from
  // the parent chain), its pivot on the tapped point. Then put back exactly as it was.
  engine::Node* node = m_dragTarget->node();
  engine::Node* holder = node->parent();
  const size_t sibling = node->SiblingIndex();
  engine::RectTransform* root = m_gameController->MainRoot();
  const bool moves = !m_parentRemains && root && holder != root->node();
  if (moves) node->SetParent(root->node(), true);
  m_dragTarget->SetWorldPosition(screenPos);
  const bool lands = WouldLandHere();
  m_dragTarget->SetWorldPosition(from);
  if (moves) {
    node->SetParent(holder, true);
    node->SetSiblingIndex(sibling);
  }
  if (!lands) return false;
  // The drag a finger would make: taken where it is, moved to the point, let go there.
  m_placingByTap = true;
  OnStartSwipe(SwipeEventData({0.0f, 0.0f}, from, from));
  if (m_hasDragged) OnSwiping(SwipeEventData(screenPos - from, screenPos, from));
  // A drop target may have ended the drag already (and locked the object where it landed).
  OnEndSwipe(SwipeEventData({0.0f, 0.0f}, screenPos, from));
  m_placingByTap = false;
  return true;
}

// --- PtdDragSnapBack --------------------------------------------------------------------------------

void PtdDragSnapBack::Reflect(engine::Fields& f) {
  PtdDraggable::Reflect(f);
  f.Field("m_checkArea", m_checkArea);
  f.Field("m_snapBackDuration", m_snapBackDuration);
  f.Field("m_setDefaultEv", m_setDefaultEv);
  f.Field("m_snapBackEv", m_snapBackEv);
  f.Field("m_successDropEv", m_successDropEv);
}

void PtdDragSnapBack::InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) {
  PtdDraggable::InitComponent(sceneStarter, gameController);
  m_lockSwipe = false;
  SetParent();
  if (!m_checkArea && m_dragTarget) m_checkArea.BindExact(m_dragTarget->node(), nullptr);
}

void PtdDragSnapBack::SetParent() {
  PtdObject* owner = Owner();
  if (!owner || !m_dragTarget) return;
  m_originParent = engine::Ref<PtdObject>(owner->Parent());
  m_originPos = UiRectExtensions::Pos(*m_dragTarget);
}

Rect PtdDragSnapBack::CheckBox() const {
  if (m_checkArea) return BoxOf(m_checkArea->rect());
  return m_dragTarget ? BoxOf(*m_dragTarget) : Rect{};
}

bool PtdDragSnapBack::ReactToEvent(const BaseSenderEv& ev, EventScope scope) {
  if (m_setDefaultEv.Matches(ev, scope)) {
    SetParent();
    return true;
  }
  if (m_snapBackEv.Matches(ev, scope)) {
    m_snapBackPending = true;
    m_snapBackFrame = app() ? app()->frameCount() : m_updates;
    return true;
  }
  return false;
}

void PtdDragSnapBack::OnStartSwipe(const SwipeEventData& data) {
  if (m_lockSwipe) return;
  PtdDraggable::OnStartSwipe(data);
}

void PtdDragSnapBack::OnSwiping(const SwipeEventData& data) {
  if (!m_lockSwipe && m_hasDragged) FollowFinger(data);
}

void PtdDragSnapBack::OnEndSwipe(const SwipeEventData& data) {
  // Only a drag this component accepted glides home: a gesture that was refused (inactive, owner
  // busy, a glide still running) must not restart the glide from wherever the object is.
  const bool wasDragging = m_hasDragged;
  PtdDraggable::OnEndSwipe(data);
  if (!m_lockSwipe && wasDragging) SnapBack();
}

void PtdDragSnapBack::SnapBack() {
  PtdObject* owner = Owner();
  if (!owner || !m_dragTarget) return;
  owner->SetParent(m_originParent.get());
  // Without a home parent object the node stays under its current parent.
  if (m_originParent && m_originParent->RootUiRect())
    m_dragTarget->node()->SetParent(m_originParent->RootUiRect()->node(), true);
  owner->SetIsInAction(true);
  m_snapBackTween.Start(m_dragTarget->node(), m_originPos, m_snapBackDuration,
                        [this] { m_lockSwipe = false; });
}

void PtdDragSnapBack::UpdateComponent(float dt) {
  ++m_updates;
  if (m_snapBackPending && (app() ? app()->frameCount() : m_updates) != m_snapBackFrame) {
    m_snapBackPending = false;
    SnapBack();
  }
  if (m_snapBackTween.Step(dt) && Owner()) Owner()->SetIsInAction(false);
}

std::optional<RestingPlace> PtdDragSnapBack::GetRestingPlace() const {
  const PtdObject* owner = Owner();
  if (!owner) return std::nullopt;
  if (std::optional<RestingPlace> lifted = LiftedRestingPlace()) return lifted;
  // Already under its home node (SnapBack put it there), on its way to the glide's end.
  if (m_snapBackTween.IsRunning()) return RestingPlace{owner->Parent(), nullptr, m_snapBackTween.Target()};
  if (!m_snapBackPending && !(m_hasDragged && GlidesHomeOnRelease())) return std::nullopt;
  // Where SnapBack will put it: under the home parent's node, or under its own node when it has none.
  return RestingPlace{m_originParent.get(), m_originParent ? m_originParent->RootUiRect() : nullptr,
                      m_originPos};
}

// --- PtdDragCol -------------------------------------------------------------------------------------

void PtdDragCol::Reflect(engine::Fields& f) {
  PtdDragSnapBack::Reflect(f);
  f.Field("m_dropTargets", m_dropTargets);
}

void PtdDragCol::OnStartSwipe(const SwipeEventData& data) {
  if (m_lockSwipe) return;
  PtdDragSnapBack::OnStartSwipe(data);
  // The start has moved the object all the way the finger went before it: a quick throw may already
  // be over a target.
  if (m_hasDragged) TestDrop(data);
}

void PtdDragCol::OnSwiping(const SwipeEventData& data) {
  if (m_lockSwipe) return;
  PtdDragSnapBack::OnSwiping(data);
  // Also when this gesture's drag was refused: an object resting on a target still reports it.
  TestDrop(data);
}

bool PtdDragCol::HasTapPlaces() const {
  return !m_dropTargets.empty() || PtdDragSnapBack::HasTapPlaces();
}

bool PtdDragCol::WouldLandHere() const {
  const Rect box = CheckBox();
  for (const engine::NodeRef& target : m_dropTargets)
    if (target && RectExt::Intersects(box, BoxOf(target->rect()))) return true;
  return PtdDragSnapBack::WouldLandHere();
}

void PtdDragCol::TestDrop(const SwipeEventData& data) {
  const Rect box = CheckBox();
  for (size_t i = 0; i < m_dropTargets.size(); ++i) {
    engine::Node* target = m_dropTargets[i].get();
    if (!target || !RectExt::Intersects(box, BoxOf(target->rect()))) continue;
    m_lockSwipe = true;
    // The event id names the target it landed on; the text is built only when it is sent.
    BroadcastEvent(BaseSenderEv(m_successDropEv.m_senderId, m_successDropEv.m_eventId + target->name()));
    // The drag ends here and then; the lock keeps the object where it was dropped.
    OnEndSwipe(data);
    return;
  }
}

// --- PtdDragCounter ---------------------------------------------------------------------------------

void PtdDragCounter::Reflect(engine::Fields& f) {
  PtdDragSnapBack::Reflect(f);
  f.Field("m_onAllCounterDoneEv", m_onAllCounterDoneEv);
  f.Field("m_targets", m_targets);
  f.Field("m_tweenCount", m_tweenCount);
  f.Field("m_sfxs", m_sfxs);
}

void PtdDragCounter::InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) {
  PtdDragSnapBack::InitComponent(sceneStarter, gameController);
  for (auto& target : m_targets)
    if (PtdDragCounterReceiver* receiver = target.get()) receiver->SetDragCounter(this);
  m_done = false;
}

void PtdDragCounter::OnStartSwipe(const SwipeEventData& data) {
  PtdDragSnapBack::OnStartSwipe(data);
  if (m_hasDragged && !m_lockSwipe && !m_done) Rub();
}

void PtdDragCounter::OnSwiping(const SwipeEventData& data) {
  if (m_lockSwipe || m_done) return;
  PtdDragSnapBack::OnSwiping(data);
  Rub();
}

void PtdDragCounter::Rub() {
  const Rect box = CheckBox();
  bool anyCounted = false;
  // By index: a count sends events, and a receiver's reaction may reach back into this component.
  for (size_t i = 0; i < m_targets.size(); ++i) {
    PtdDragCounterReceiver* receiver = m_targets[i].get();
    engine::RectTransform* area = receiver ? receiver->GetUiRect() : nullptr;
    if (!area || !RectExt::Intersects(BoxOf(*area), box)) continue;
    bool counted = false;
    receiver->IncCounter(m_tweenCount, counted);
    anyCounted = anyCounted || counted;
  }
  if (anyCounted) SfxManagerExt::Play(m_sfxManager, m_sfxs);
}

void PtdDragCounter::OnEndSwipe(const SwipeEventData& data) {
  // Once done (or locked) the object is left where it is, still in action.
  if (m_lockSwipe || m_done) return;
  PtdDragSnapBack::OnEndSwipe(data);
}

bool PtdDragCounter::HasTapPlaces() const {
  return !m_done && !m_targets.empty();
}

bool PtdDragCounter::WouldLandHere() const {
  const Rect box = CheckBox();
  for (const auto& target : m_targets) {
    const PtdDragCounterReceiver* receiver = target.get();
    const engine::RectTransform* area = receiver ? receiver->GetUiRect() : nullptr;
    if (area && receiver->IsActive() && !receiver->IsDone() && RectExt::Intersects(BoxOf(*area), box))
      return true;
  }
  return false;
}

void PtdDragCounter::OnCounterDone() {
  if (m_done) return;
  // Full is not enough: a receiver whose last count tween still runs reports again when it ends, so
  // the event goes out once, after the last tween.
  for (const auto& target : m_targets) {
    const PtdDragCounterReceiver* receiver = target.get();
    if (!receiver) continue;
    if (!receiver->IsDone() || receiver->IsPlaying()) return;
  }
  m_done = true;
  BroadcastEvent(m_onAllCounterDoneEv);
}

// --- PtdDragCounterReceiver -------------------------------------------------------------------------

void PtdDragCounterReceiver::Reflect(engine::Fields& f) {
  PtdComponentActive::Reflect(f);
  f.Field("m_evExceedCounter", m_evExceedCounter);
  f.Field("m_evOnCounter", m_evOnCounter);
  f.Field("m_evResetCount", m_evResetCount);
  f.Field("m_maxCounter", m_maxCounter);
}

void PtdDragCounterReceiver::InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  m_rect = &node()->rect();
  m_counter = 0;
  m_isPlaying = false;
}

void PtdDragCounterReceiver::IncCounter(const std::string& tweenName, bool& counted) {
  counted = false;
  if (!IsActive() || m_counter == m_maxCounter || m_isPlaying) return;
  ++m_counter;
  m_isPlaying = true;
  counted = true;
  BroadcastEvent(BaseSenderEv(m_evOnCounter.m_senderId, m_evOnCounter.m_eventId + std::to_string(m_counter)));
  CTweenChainer* tweener = Owner() ? Owner()->Tweener() : nullptr;
  if (!tweener || !tweener->PlayExistingTween(tweenName, [this] { OnCountTweenDone(); })) {
    // Without its tween the receiver would wait for ever; it counts on without one.
    engine::Log::Warning("PtdDragCounterReceiver on " + node()->Path() + ": no idle tween \"" + tweenName +
                         "\" to play for a count");
    OnCountTweenDone();
  }
}

void PtdDragCounterReceiver::OnCountTweenDone() {
  m_isPlaying = false;
  if (m_counter != m_maxCounter) return;
  BroadcastEvent(m_evExceedCounter);
  if (m_dragCounter) m_dragCounter->OnCounterDone();
}

bool PtdDragCounterReceiver::ReactToEvent(const BaseSenderEv& ev, EventScope scope) {
  for (const BaseReceiverEv& filter : m_evResetCount) {
    if (!filter.Matches(ev, scope)) continue;
    m_counter = 0;
    if (m_dragCounter) m_dragCounter->OnCounterReset();
    return true;
  }
  return false;
}

// --- PtdDragDrop ------------------------------------------------------------------------------------

void PtdDragDrop::Reflect(engine::Fields& f) {
  PtdDraggable::Reflect(f);
  f.Field("m_dropTarget", m_dropTarget);
  f.Field("m_snapBackDuration", m_snapBackDuration);
  f.Field("m_hasSuccessDropEv", m_hasSuccessDropEv);
  f.Field("m_successDropEv", m_successDropEv);
  f.Field("m_snapBackOnSuccess", m_snapBackOnSuccess);
  f.Field("m_hasChangeParentEv", m_hasChangeParentEv);
  f.Field("m_changeParentEv", m_changeParentEv);
  f.Field("m_newParent", m_newParent);
  f.Field("m_newRectArea", m_newRectArea);
}

void PtdDragDrop::InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) {
  PtdDraggable::InitComponent(sceneStarter, gameController);
  PtdObject* owner = Owner();
  if (!owner || !m_dragTarget) return;
  m_originParent = engine::Ref<PtdObject>(owner->Parent());
  m_originPos = UiRectExtensions::Pos(*m_dragTarget);
  engine::RectTransform* originRect = m_originParent ? m_originParent->RootUiRect() : nullptr;
  m_originArea = engine::NodeRef(originRect ? originRect->node() : nullptr);
}

bool PtdDragDrop::ReactToEvent(const BaseSenderEv& ev, EventScope scope) {
  if (m_hasChangeParentEv && m_changeParentEv.Matches(ev, scope)) {
    m_originParent = engine::Ref<PtdObject>(m_newParent.get());
    if (m_dragTarget) m_originPos = UiRectExtensions::Pos(*m_dragTarget);
    m_originArea = engine::NodeRef(m_newRectArea ? m_newRectArea.get() : nullptr);
    return true;
  }
  return false;
}

void PtdDragDrop::OnEndSwipe(const SwipeEventData& data) {
  const bool wasDragging = m_hasDragged;
  PtdDraggable::OnEndSwipe(data);
  if (!wasDragging) return;
  PtdObject* owner = Owner();
  if (m_dropTarget && RectExt::Intersects(BoxOf(*m_dragTarget), BoxOf(m_dropTarget->rect()))) {
    if (m_hasSuccessDropEv) BroadcastEvent(m_successDropEv);
    if (!m_snapBackOnSuccess) return;
    // A successful drop that glides home keeps its current parent.
  } else if (m_originParent) {
    owner->SetParent(m_originParent.get());
    if (m_originArea) m_dragTarget->node()->SetParent(m_originArea.get(), true);
  }
  GlideHome();
}

void PtdDragDrop::GlideHome() {
  m_snapBackTween.Start(m_dragTarget->node(), m_originPos, m_snapBackDuration, {});
  if (Owner()) Owner()->SetIsInAction(true);
}

void PtdDragDrop::UpdateComponent(float dt) {
  if (m_snapBackTween.Step(dt) && Owner()) Owner()->SetIsInAction(false);
}

bool PtdDragDrop::HasTapPlaces() const {
  return m_dropTarget || PtdDraggable::HasTapPlaces();
}

bool PtdDragDrop::WouldLandHere() const {
  return IsOverDropTarget() || (!m_dropTarget && PtdDraggable::WouldLandHere());
}

bool PtdDragDrop::IsOverDropTarget() const {
  return m_dropTarget && m_dragTarget &&
         RectExt::Intersects(BoxOf(*m_dragTarget), BoxOf(m_dropTarget->rect()));
}

std::optional<RestingPlace> PtdDragDrop::GetRestingPlace() const {
  PtdObject* owner = Owner();
  if (!owner) return std::nullopt;
  if (std::optional<RestingPlace> lifted = LiftedRestingPlace()) return lifted;
  if (m_snapBackTween.IsRunning()) return RestingPlace{owner->Parent(), nullptr, m_snapBackTween.Target()};
  if (!m_hasDragged) return std::nullopt;
  // Held: what OnEndSwipe would do with it now.
  if (IsOverDropTarget()) {
    if (!m_snapBackOnSuccess) return std::nullopt;  // stays where it is let go
    return RestingPlace{owner->Parent(), nullptr, m_originPos};
  }
  if (m_originParent)
    return RestingPlace{m_originParent.get(), m_originArea ? &m_originArea->rect() : nullptr, m_originPos};
  return RestingPlace{owner->Parent(), nullptr, m_originPos};
}

// --- PtdDragStay ------------------------------------------------------------------------------------

void PtdDragStay::Reflect(engine::Fields& f) {
  PtdDraggable::Reflect(f);
  f.Field("m_target", m_target);
  f.Field("m_onCollidingTweenId", m_onCollidingTweenId);
  f.Field("m_maxCount", m_maxCount);
  f.Field("m_hasExceedMaxEv", m_hasExceedMaxEv);
  f.Field("m_onExceedMaxEv", m_onExceedMaxEv);
  f.Field("m_hasCounterEv", m_hasCounterEv);
  f.Field("m_onIncrementedEv", m_onIncrementedEv);
  f.Field("m_onResetEv", m_onResetEv);
}

bool PtdDragStay::ReactToEvent(const BaseSenderEv& ev, EventScope scope) {
  for (const BaseReceiverEv& filter : m_onResetEv) {
    if (!filter.Matches(ev, scope)) continue;
    m_counter = 0;
    return true;
  }
  return false;
}

void PtdDragStay::OnStartSwipe(const SwipeEventData& data) {
  PtdDraggable::OnStartSwipe(data);
  if (m_hasDragged) React();
}

void PtdDragStay::OnSwiping(const SwipeEventData& data) {
  if (m_hasDragged) FollowFinger(data);
  // Also when this gesture's drag was refused.
  React();
}

void PtdDragStay::React() {
  PtdObject* target = m_target.get();
  if (m_counter >= m_maxCount || !target || !m_dragTarget || !target->RootUiRect()) return;
  CTweenChainer* tweener = target->Tweener();
  if (!tweener || !RectExt::Intersects(BoxOf(*m_dragTarget), BoxOf(*target->RootUiRect()))) return;
  if (tweener->IsTweenPlaying(m_onCollidingTweenId)) return;
  tweener->PlayExistingTween(m_onCollidingTweenId);
  ++m_counter;
  if (m_hasCounterEv) BroadcastEvent(m_onIncrementedEv);
  if (m_hasExceedMaxEv && m_counter == m_maxCount) BroadcastEvent(m_onExceedMaxEv);
}

}  // namespace vantrel::pretend
