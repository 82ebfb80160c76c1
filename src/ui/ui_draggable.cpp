/*
 * Places the element from finger positions: the swipe start runs the OnDragStart hook, stores the
 * grip and moves the element at once, and later swipe updates reuse that grip.
 */
#include "ui/ui_draggable.h"

#include "engine/node.h"
#include "engine/rect_transform.h"

namespace vantrel {

void UIDraggable::Awake() {
  m_uiRect = &rect();
  m_gestureHandler = std::make_unique<CGestureHandler>(*node());
  m_gestureHandler->SetDraggable();
  m_gestureConnections = {
      m_gestureHandler->OnStartSwipeListeners.Connect([this](SwipeEventData ev) {
        OnDragStart();
        Grab(ev);
        FollowFinger(ev);
      }),
      m_gestureHandler->OnSwipingListeners.Connect([this](SwipeEventData ev) { FollowFinger(ev); }),
  };
}

void UIDraggable::Grab(const SwipeEventData& ev) {
  // Pressing at 110 with the element at 100 keeps 10, so a finger at 150 places it at 140.
  m_grabOffset = ev.PressPos - m_uiRect->WorldPosition();
}

void UIDraggable::FollowFinger(const SwipeEventData& ev) {
  m_uiRect->SetWorldPosition(ev.Pos - m_grabOffset);
}

void UIFoodDraggable::OnDragStart() {
  node()->SetAsLastSibling();
}

}  // namespace vantrel
