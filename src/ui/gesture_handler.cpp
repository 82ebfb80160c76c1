#include "ui/gesture_handler.h"

#include <array>
#include <cmath>

#include "engine/node.h"
#include "foundation/pointer_trigger_ext.h"

namespace vantrel {

namespace {
constexpr std::array<engine::EnumEntry, 2> kSwipeAxisNames{{{"Horizontal", 0}, {"Vertical", 1}}};

int Sign(float v) { return v > 0.0f ? 1 : (v < 0.0f ? -1 : 0); }
}  // namespace

std::span<const engine::EnumEntry> EnumEntriesOf(SwipeAxis) { return kSwipeAxisNames; }

SwipeAxis SwipeEventData::Axis() const {
  return std::fabs(Delta.x) > std::fabs(Delta.y) ? SwipeAxis::Horizontal : SwipeAxis::Vertical;
}

int SwipeEventData::Direction() const {
  if (std::fabs(Delta.x) > std::fabs(Delta.y)) return Sign(Delta.x);
  return -Sign(Delta.y);
}

CGestureHandler::CGestureHandler(engine::Node& node) : m_self(std::make_shared<CGestureHandler*>(this)) {
  m_pointerTrigger = node.GetBehaviour<engine::PointerTrigger>();
  if (!m_pointerTrigger) m_pointerTrigger = node.AddBehaviour<engine::PointerTrigger>();
}

CGestureHandler::~CGestureHandler() { *m_self = nullptr; }

void CGestureHandler::Subscribe(engine::PointerEventKind kind,
                                void (CGestureHandler::*method)(const engine::PointerEventData&)) {
  // The closure holds the shared cell, not the handler; the cell is cleared when the handler dies.
  std::shared_ptr<CGestureHandler*> self = m_self;
  PointerTriggerExt::AddPointerTriggerListener(
      *m_pointerTrigger, kind, this, [self, method](const engine::PointerEventData& data) {
        if (CGestureHandler* h = *self) (h->*method)(data);
      });
}

void CGestureHandler::SetTappable() { Subscribe(engine::PointerEventKind::Click, &CGestureHandler::OnPointerClick); }

void CGestureHandler::SetDraggable() {
  Subscribe(engine::PointerEventKind::BeginDrag, &CGestureHandler::OnBeginDrag);
  Subscribe(engine::PointerEventKind::Drag, &CGestureHandler::OnDrag);
  Subscribe(engine::PointerEventKind::EndDrag, &CGestureHandler::OnEndDrag);
}

void CGestureHandler::SetPressable() {
  Subscribe(engine::PointerEventKind::Up, &CGestureHandler::OnPointerUp);
  Subscribe(engine::PointerEventKind::Down, &CGestureHandler::OnPointerDown);
}

void CGestureHandler::UpdateHandler(float dt) {
  if (!m_onDown) return;
  m_pressTime += dt;
  OnPressingListeners.Invoke(dt);
}

void CGestureHandler::OnPointerClick(const engine::PointerEventData& data) {
  if (m_isSwipeStarted || m_isSwiping) return;
  OnTapListeners.Invoke(data.position);
}

void CGestureHandler::OnPointerDown(const engine::PointerEventData&) {
  m_onDown = true;
  OnStartPressListeners.Invoke();
}

void CGestureHandler::OnPointerUp(const engine::PointerEventData&) {
  m_onDown = false;
  // Without end-press subscribers the time is neither reported nor reset, so a subscriber that joins
  // later hears the time of every press since the last report.
  if (!OnEndPressListeners.HasSubscribers()) return;
  const float total = m_pressTime;
  m_pressTime = 0.0f;
  OnEndPressListeners.Invoke(total);
}

void CGestureHandler::OnBeginDrag(const engine::PointerEventData& data) {
  if (OnStartSwipeListeners.HasSubscribers()) m_beginSwipePos = data.position;
}

void CGestureHandler::OnDrag(const engine::PointerEventData& data) {
  const float d = engine::Vec2::Distance(m_beginSwipePos, data.position);
  const SwipeEventData ev(data.delta, data.position);
  if (OnStartSwipeListeners.HasSubscribers() && d > m_swipDistanceTreshold && !m_isSwipeStarted) {
    // The update that starts a swipe is not also a swiping update.
    m_isSwipeStarted = true;
    OnStartSwipeListeners.Invoke(ev);
  } else if (OnSwipingListeners.HasSubscribers() && m_isSwipeStarted && d > m_swipDistanceTreshold) {
    m_isSwiping = true;
    OnSwipingListeners.Invoke(ev);
  }
  // Anything else is dropped, in particular updates back within the threshold of the drag's start.
}

void CGestureHandler::OnEndDrag(const engine::PointerEventData& data) {
  // The state is reset before the listeners run, so a listener may start a new gesture (or end the
  // handler's owner) without the reset undoing it afterwards.
  const bool started = m_isSwipeStarted;
  m_isSwiping = false;
  m_isSwipeStarted = false;
  m_beginSwipePos = {};
  if (started && OnEndSwipeListeners.HasSubscribers())
    OnEndSwipeListeners.Invoke(SwipeEventData(data.delta, data.position));
}

}  // namespace vantrel
