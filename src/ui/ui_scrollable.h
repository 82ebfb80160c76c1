#pragma once
// UIScrollable: a panel the child drags to scroll, kept within a range worked out from a reference
// rect and the screen: content as large as the reference may show any part of it, but never more
// than the reference's edges allow. The range is recomputed when the root (screen) size changes.

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "engine/behaviour.h"
#include "engine/fields.h"
#include "engine/math.h"
#include "ui/gesture_handler.h"

namespace engine {
class RectTransform;
}

namespace vantrel {

// Stored as its number in scene data.
enum class ScrollAxis : int32_t { Horizontal = 0, Vertical = 1, Both = 2 };
std::span<const engine::EnumEntry> EnumEntriesOf(ScrollAxis);

class UIScrollable : public engine::Behaviour {
  QF_BEHAVIOUR(UIScrollable)

 public:
  void Reflect(engine::Fields& f) override;

  // Stores the delta in canvas units as m_delta, adds its component along `axis` to the own anchored
  // coordinate and clamps it to [-m_limits[axis].x, m_limits[axis].y]; the other coordinate is kept.
  void SetPos(engine::Vec2 delta, int axis);
  // Recomputes the range of each axis whose root size changed since the last call.
  void UpdateLimit();

  const std::array<engine::Vec2, 2>& Limits() const { return m_limits; }
  CGestureHandler* SwipeHandler() const { return m_swipeHandler.get(); }

  // Authored.
  engine::NodeRef m_reference;  // its rect's size and position define the scroll range
  ScrollAxis m_axis = ScrollAxis::Horizontal;

 protected:
  void Start() override;
  void Update(float dt) override;

 private:
  void OnSwiping(SwipeEventData ev);

  engine::RectTransform* m_uiRect = nullptr;
  engine::RectTransform* m_rootRect = nullptr;
  std::unique_ptr<CGestureHandler> m_swipeHandler;
  std::array<engine::Connection, 3> m_swipeConnections;  // start, swiping, end
  engine::Vec2 m_rootSize;  // the root size last seen; zero until the first update
  std::array<engine::Vec2, 2> m_limits{};
  engine::Vec2 m_delta;
};

}  // namespace vantrel
