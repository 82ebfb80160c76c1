/*
 * Turns swipes on the shelf's background and on the objects below it into movement of one shared
 * scroller. Set-up connects the shelf's own gesture handler, makes a cell for each object found
 * below its node and builds the scroller. Swipes from either source then pass through the same
 * begin, scroll and end handlers. Each update first lets the cells connect or disconnect according
 * to their object's parent, then steps the scroller by the frame time.
 */
#include "pretend/components/scroll.h"

#include "engine/node.h"
#include "engine/rect_transform.h"
#include "pretend/core/ptd_object.h"

namespace vantrel::pretend {

namespace {
// The root canvas's scale: the factor from canvas units to screen pixels.
engine::Vec2 RootScaleOf(engine::Node& node) {
  const engine::Vec3 s = node.Root()->rect().localScale;
  return {s.x, s.y};
}
}  // namespace

// --- ScrollableCell ---------------------------------------------------------------------------------

ScrollableCell::ScrollableCell(PtdScrollable* container, PtdObject* ptdObject)
    : m_container(container), m_object(ptdObject) {
  // A cell without an object stays inert: the other methods test the pointer again before they use
  // it.
  if (!m_object) return;
  m_object->InitGestureHandler();
  m_object->Gestures()->SetDraggable();
  // The parent at this moment is what UpdateCell compares with later, so a cell has to be made
  // while its object sits on the shelf.
  m_parent = m_object->Parent();
  AddListeners();
}

ScrollableCell::~ScrollableCell() = default;

void ScrollableCell::UpdateCell() {
  if (!m_object) return;
  // Tested every frame, so both calls rely on m_isListenerAdded to do nothing when the state
  // already fits: an object lifted from the shelf disconnects once, and connects once when it is
  // back.
  if (m_object->Parent() != m_parent) {
    RemoveListeners();
  } else {
    AddListeners();
  }
}

void ScrollableCell::AddListeners() {
  if (m_isListenerAdded || !m_object || !m_container) return;
  CGestureHandler* gestures = m_object->Gestures();
  if (!gestures) return;
  // The handlers capture the shelf and not the cell, so the shelf has to outlive these
  // connections.
  PtdScrollable* c = m_container;
  m_swipeConnections = {
      gestures->OnStartSwipeListeners.Connect([c](SwipeEventData d) { c->OnBeginScroll(d); }),
      gestures->OnSwipingListeners.Connect([c](SwipeEventData d) { c->OnScroll(d); }),
      gestures->OnEndSwipeListeners.Connect([c](SwipeEventData d) { c->OnEndScroll(d); }),
  };
  m_isListenerAdded = true;
}

void ScrollableCell::RemoveListeners() {
  if (!m_isListenerAdded || !m_object) return;
  for (engine::Connection& c : m_swipeConnections) c.Disconnect();
  m_isListenerAdded = false;
}

// --- PtdScrollable ----------------------------------------------------------------------------------

PtdScrollable::PtdScrollable() = default;
PtdScrollable::~PtdScrollable() = default;

void PtdScrollable::Reflect(engine::Fields& f) {
  PtdComponentBase::Reflect(f);
  f.Field("m_axis", m_axis);
  f.Field("m_min", m_min);
  f.Field("m_max", m_max);
}

void PtdScrollable::InitComponent(ISceneStarter&, IGameController&) {
  // Its own handler on its own node (the shelf's background), not the owner's.
  m_gestureHandler = std::make_unique<CGestureHandler>(*node());
  m_gestureHandler->SetDraggable();
  m_swipeConnections = {
      m_gestureHandler->OnStartSwipeListeners.Connect([this](SwipeEventData d) { OnBeginScroll(d); }),
      m_gestureHandler->OnSwipingListeners.Connect([this](SwipeEventData d) { OnScroll(d); }),
      m_gestureHandler->OnEndSwipeListeners.Connect([this](SwipeEventData d) { OnEndScroll(d); }),
  };

  // Every object below the shelf, inactive ones included. An object on the shelf's own node is the
  // shelf itself: its swipes already reach the shelf's handler.
  m_cells.clear();
  const std::vector<PtdObject*> objects = node()->GetBehavioursInChildren<PtdObject>(true);
  m_cells.reserve(objects.size());
  for (PtdObject* obj : objects)
    if (obj->node() != node()) m_cells.push_back(std::make_unique<ScrollableCell>(this, obj));

  // Until this runs there is no scroller, and the swipe handlers and the update skip it.
  m_scrollable.emplace(&node()->rect(), static_cast<int32_t>(m_axis), engine::Vec2{m_min, m_max},
                       RootScaleOf(*node()));
}

void PtdScrollable::UpdateComponent(float dt) {
  for (size_t i = 0; i < m_cells.size(); ++i) m_cells[i]->UpdateCell();
  if (m_scrollable) m_scrollable->UpdateScroll(dt);
}

void PtdScrollable::OnBeginScroll(const SwipeEventData&) {
  if (m_scrollable) m_scrollable->OnBeginScroll();
}

void PtdScrollable::OnScroll(const SwipeEventData& data) {
  if (m_scrollable) m_scrollable->OnScroll(data.Delta);
}

void PtdScrollable::OnEndScroll(const SwipeEventData&) {
  if (m_scrollable) m_scrollable->OnEndScroll();
}

}  // namespace vantrel::pretend
