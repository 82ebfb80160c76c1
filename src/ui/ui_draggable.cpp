#include "ui/ui_draggable.h"

#include "engine/node.h"
#include "engine/rect_transform.h"
#include "foundation/ui_rect_extensions.h"

namespace vantrel {

void UIDraggable::Awake() {
  m_uiRect = &rect();
  m_gestureHandler = std::make_unique<CGestureHandler>(*node());
  m_gestureHandler->SetDraggable();
  m_gestureHandler->OnStartSwipeListeners.Add(this, [this](SwipeEventData ev) {
    OnDragStart();
    MoveBy(ev.Delta);
  });
  m_gestureHandler->OnSwipingListeners.Add(this, [this](SwipeEventData ev) { MoveBy(ev.Delta); });
}

void UIDraggable::MoveBy(engine::Vec2 screenDelta) { UiRectExtensions::SetScaledPos(*m_uiRect, screenDelta); }

void UIFoodDraggable::OnDragStart() { node()->SetAsLastSibling(); }

}  // namespace vantrel
