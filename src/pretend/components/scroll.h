#pragma once
// PtdScrollable: a shelf of objects that scrolls, with inertia and within limits, when its own area
// or any object on it is swiped. Each object on the shelf is a ScrollableCell that forwards its
// swipes to the shelf while it sits on the shelf, and stops once it has been taken off (its parent
// object changed, for example by a drag that lifted it to the main root); put back, it scrolls the
// shelf again. Whether a cell listens is tested every frame.

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "pretend/core/component_interfaces.h"
#include "pretend/core/ptd_component_base.h"
#include "ui/gesture_handler.h"
#include "ui/scrollable.h"

namespace vantrel::pretend {

class PtdObject;
class PtdScrollable;

class ScrollableCell {
 public:
  ScrollableCell(PtdScrollable* container, PtdObject* ptdObject);
  ~ScrollableCell();
  ScrollableCell(const ScrollableCell&) = delete;
  ScrollableCell& operator=(const ScrollableCell&) = delete;

  // Listens while the object's parent is the one it had when the cell was made.
  void UpdateCell();
  void AddListeners();
  void RemoveListeners();

  bool IsListenerAdded() const { return m_isListenerAdded; }
  PtdObject* Object() const { return m_object; }

 private:
  PtdScrollable* m_container = nullptr;
  PtdObject* m_object = nullptr;
  PtdObject* m_parent = nullptr;
  bool m_isListenerAdded = false;
  // Forwarding the object's swipes to the shelf while kept; the cell going ends them too.
  std::array<engine::Connection, 3> m_swipeConnections;
};

// A plain component: activation events do not switch it.
class PtdScrollable : public PtdComponentBase, public IUpdateableComponent {
  QF_BEHAVIOUR(PtdScrollable)

 public:
  PtdScrollable();
  ~PtdScrollable() override;

  void Reflect(engine::Fields& f) override;
  void InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) override;
  void UpdateComponent(float dt) override;

  void OnBeginScroll(const SwipeEventData& data);
  void OnScroll(const SwipeEventData& data);
  void OnEndScroll(const SwipeEventData& data);

  const std::vector<std::unique_ptr<ScrollableCell>>& Cells() const { return m_cells; }
  const CScrollable* Scroller() const { return m_scrollable ? &*m_scrollable : nullptr; }

  // Authored.
  SwipeAxis m_axis = SwipeAxis::Horizontal;
  float m_min = 0.0f;  // range of the scrolled node's anchored coordinate along the axis
  float m_max = 0.0f;

 private:
  // Made once at set-up and never changed.
  std::vector<std::unique_ptr<ScrollableCell>> m_cells;
  std::unique_ptr<CGestureHandler> m_gestureHandler;
  std::array<engine::Connection, 3> m_swipeConnections;  // the shelf's own swipes
  std::optional<CScrollable> m_scrollable;
};

}  // namespace vantrel::pretend
