#pragma once
// Elements the child can drag freely across the canvas: every drag movement moves the element by the
// finger's movement in canvas units, without limits. UIFoodDraggable also brings the element to the
// front of its siblings when a drag starts.
//
// The moves come from a gesture handler, so they begin once the finger has travelled the swipe
// threshold from where the drag began; the update that starts the swipe moves the element too.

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
  void MoveBy(engine::Vec2 screenDelta);
};

class UIFoodDraggable : public UIDraggable {
  QF_BEHAVIOUR(UIFoodDraggable)

 protected:
  void OnDragStart() override;
};

}  // namespace vantrel
