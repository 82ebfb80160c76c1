#include "ui/gesture_handler.h"

#include <array>
#include <cmath>

#include "engine/app.h"
#include "engine/input.h"
#include "engine/node.h"
#include "foundation/pointer_trigger_ext.h"

namespace vantrel {

namespace {
constexpr std::array<engine::EnumEntry, 2> kSwipeAxisNames{{{"Horizontal", 0}, {"Vertical", 1}}};

int Sign(float v) {
  return v > 0.0f ? 1 : (v < 0.0f ? -1 : 0);
}
}  // namespace

std::span<const engine::EnumEntry> EnumEntriesOf(SwipeAxis) {
  return kSwipeAxisNames;
}

SwipeAxis SwipeEventData::Axis() const {
  return std::fabs(Delta.x) > std::fabs(Delta.y) ? SwipeAxis::Horizontal : SwipeAxis::Vertical;
}

int SwipeEventData::Direction() const {
  if (std::fabs(Delta.x) > std::fabs(Delta.y)) return Sign(Delta.x);
  return -Sign(Delta.y);
}

CGestureHandler::CGestureHandler(engine::Node& node) {
  m_pointerTrigger = node.GetBehaviour<engine::PointerTrigger>();
  if (!m_pointerTrigger) m_pointerTrigger = node.AddBehaviour<engine::PointerTrigger>();
}

CGestureHandler::~CGestureHandler() {
  m_destroying.Emit();
}

void CGestureHandler::Subscribe(engine::PointerEventKind kind,
                                void (CGestureHandler::*method)(const engine::PointerEventData&)) {
  m_triggerConnections[static_cast<size_t>(kind)] = PointerTriggerExt::AddPointerTriggerListener(
      *m_pointerTrigger, kind,
      [this, method](const engine::PointerEventData& data) { (this->*method)(data); });
}

void CGestureHandler::SetTappable() {
  Subscribe(engine::PointerEventKind::Click, &CGestureHandler::OnPointerClick);
}

void CGestureHandler::SetDraggable() {
  Subscribe(engine::PointerEventKind::BeginDrag, &CGestureHandler::OnBeginDrag);
  Subscribe(engine::PointerEventKind::Drag, &CGestureHandler::OnDrag);
  Subscribe(engine::PointerEventKind::EndDrag, &CGestureHandler::OnEndDrag);
}

void CGestureHandler::SetPressable() {
  Subscribe(engine::PointerEventKind::Up, &CGestureHandler::OnPointerUp);
  Subscribe(engine::PointerEventKind::Down, &CGestureHandler::OnPointerDown);
}

void CGestureHandler::SetDeliberateTap(float maxSeconds, float maxMovePixels) {
  m_deliberateTap = true;
  m_tapMaxSeconds = maxSeconds;
  m_tapMaxMovePixels = maxMovePixels;
  SetPressable();  // the press is timed from its down and up
}

void CGestureHandler::UpdateHandler(float dt) {
  if (m_pointersDown > 0) m_touchSeconds += dt;
  if (!m_onDown) return;
  m_pressTime += dt;
  OnPressingListeners.Emit(dt);
}

void CGestureHandler::OnPointerClick(const engine::PointerEventData& data) {
  if (m_isSwipeStarted || m_isSwiping) return;
  if (m_deliberateTap && (!m_touchDeliberate || m_touchSeconds >= m_tapMaxSeconds ||
                          engine::Vec2::Distance(data.position, data.pressPosition) > m_tapMaxMovePixels))
    return;
  OnTapListeners.Emit(data.position);
}

void CGestureHandler::OnPointerDown(const engine::PointerEventData&) {
  // A release lost on the way (the node was switched off under the finger) must not make every later
  // press look like a second finger: with no other pointer down anywhere, this press is the first.
  if (engine::App* application = m_pointerTrigger->app())
    if (application->input().ActivePointers() <= 1) m_pointersDown = 0;
  if (m_pointersDown++ == 0) {
    m_touchSeconds = 0.0f;
    m_touchDeliberate = true;
  } else {
    m_touchDeliberate = false;
  }
  m_onDown = true;
  OnStartPressListeners.Emit();
}

void CGestureHandler::OnPointerUp(const engine::PointerEventData&) {
  if (m_pointersDown > 0) --m_pointersDown;
  m_onDown = false;
  // Without end-press listeners the time is neither reported nor reset, so a listener that joins
  // later hears the time of every press since the last report.
  if (!OnEndPressListeners.HasConnections()) return;
  const float total = m_pressTime;
  m_pressTime = 0.0f;
  OnEndPressListeners.Emit(total);
}

bool CGestureHandler::IsDragOwner(const engine::PointerEventData& data) const {
  return m_hasDragOwner && data.pointerId == m_dragPointerId;
}

bool CGestureHandler::DragOwnerStillDown() const {
  // Only called from the trigger's own callbacks, so the trigger is alive. Without an application
  // (a bare world) nothing says otherwise, so the owner counts as still down.
  engine::App* application = m_pointerTrigger->app();
  return !application || application->input().IsPointerDown(m_dragPointerId);
}

void CGestureHandler::OnBeginDrag(const engine::PointerEventData& data) {
  if (m_hasDragOwner) {
    if (data.pointerId != m_dragPointerId && DragOwnerStillDown()) return;  // another finger on the node
    // The owner's drag never ended (its end was lost): end it where it was last seen before the new
    // one begins, so nothing of it carries over.
    bool destroyed = false;
    const engine::Connection watch = m_destroying.Connect([&destroyed] { destroyed = true; });
    const engine::PointerEventData last = m_lastDrag;
    OnEndDrag(last);
    if (destroyed) return;  // a listener of that end destroyed the handler (`watch` outlives it safely)
  }
  m_hasDragOwner = true;
  m_dragPointerId = data.pointerId;
  m_lastDrag = data;
  if (OnStartSwipeListeners.HasConnections()) m_beginSwipePos = data.position;
}

void CGestureHandler::OnDrag(const engine::PointerEventData& data) {
  if (!IsDragOwner(data)) return;
  m_lastDrag = data;
  const float d = engine::Vec2::Distance(m_beginSwipePos, data.position);
  const SwipeEventData ev(data.delta, data.position, data.pressPosition);
  if (OnStartSwipeListeners.HasConnections() && d > m_swipDistanceTreshold && !m_isSwipeStarted) {
    // The update that starts a swipe is not also a swiping update.
    m_isSwipeStarted = true;
    OnStartSwipeListeners.Emit(ev);
  } else if (OnSwipingListeners.HasConnections() && m_isSwipeStarted && d > m_swipDistanceTreshold) {
    m_isSwiping = true;
    OnSwipingListeners.Emit(ev);
  }
  // Anything else is dropped, in particular updates back within the threshold of the drag's start.
}

void CGestureHandler::OnEndDrag(const engine::PointerEventData& data) {
  if (!IsDragOwner(data)) return;
  // The state is reset before the listeners run, so a listener may start a new gesture (or end the
  // handler's owner) without the reset undoing it afterwards.
  const bool started = m_isSwipeStarted;
  m_isSwiping = false;
  m_isSwipeStarted = false;
  m_beginSwipePos = {};
  m_hasDragOwner = false;
  if (started && OnEndSwipeListeners.HasConnections())
    OnEndSwipeListeners.Emit(SwipeEventData(data.delta, data.position, data.pressPosition));
}

}  // namespace vantrel
