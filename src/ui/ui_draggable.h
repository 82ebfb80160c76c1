#pragma once
// Elements the child can drag freely across the canvas, without limits: the point where the finger
// took hold of the element stays under the finger. UIFoodDraggable also brings the element to the
// front of its siblings when a drag starts.
//
// The moves come from a gesture handler, so they begin once the finger has travelled the swipe
// threshold from where the drag began; the update that starts the swipe already puts the element
// under the finger, so the way travelled before it is not lost. Each update places the element from
// the finger's position rather than adding up deltas, so nothing drifts over a long drag.

#include <array>
#include <memory>

#include "engine/behaviour.h"
#include "ui/gesture_handler.h"

namespace engine {
class RectTransform;
}

namespace vantrel {

class UIDraggable : public engine::Behaviour {
  QF_BEHAVIOUR(UIDraggable)

 public:
  CGestureHandler* GestureHandler() const { return m_gestureHandler.get(); }

 protected:
  void Awake() override;
  // At the start of each drag (swipe), before the element moves.
  virtual void OnDragStart() {}

  std::unique_ptr<CGestureHandler> m_gestureHandler;
  engine::RectTransform* m_uiRect = nullptr;

 private:
  // Keeps the grip: the press point's offset from the element's pivot, in screen pixels.
  void Grab(const SwipeEventData& ev);
  void FollowFinger(const SwipeEventData& ev);

  engine::Vec2 m_grabOffset;
  std::array<engine::Connection, 2> m_gestureConnections;  // swipe start, swiping
};

class UIFoodDraggable : public UIDraggable {
  QF_BEHAVIOUR(UIFoodDraggable)

 protected:
  void OnDragStart() override;
};

}  // namespace vantrel
