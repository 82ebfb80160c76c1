/*
 * Scrolls its own rect by dragging, within a range centred on the reference's anchored position.
 * Start builds the gesture handler, Update refreshes m_limits, and swipe deltas pass through
 * OnSwiping to SetPos, which clamps against those limits. The range therefore has to be worked out
 * before a drag can move anything.
 */
#include "ui/ui_scrollable.h"

#include <cmath>

#include "engine/log.h"
#include "engine/node.h"
#include "engine/rect_transform.h"
#include "foundation/math_extensions.h"
#include "foundation/ui_rect_extensions.h"

namespace vantrel {

namespace {
constexpr std::array<engine::EnumEntry, 3> kScrollAxisNames{
    {{"Horizontal", 0}, {"Vertical", 1}, {"Both", 2}}};

float Get(engine::Vec2 v, int axis) {
  return axis == 0 ? v.x : v.y;
}
float& Along(engine::Vec2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}
}  // namespace

std::span<const engine::EnumEntry> EnumEntriesOf(ScrollAxis) {
  return kScrollAxisNames;
}

void UIScrollable::Reflect(engine::Fields& f) {
  f.Field("m_reference", m_reference);
  f.Field("m_axis", m_axis);
}

void UIScrollable::Start() {
  m_uiRect = &rect();
  m_rootRect = &node()->Root()->rect();
  if (!m_reference)
    engine::Log::Error("UIScrollable on " + node()->Path() + ": no m_reference; it will not scroll");
  m_swipeHandler = std::make_unique<CGestureHandler>(*node());
  m_swipeHandler->SetDraggable();
  // Drag start and end move nothing, but the start must be heard for the handler to begin a swipe.
  m_swipeConnections = {
      m_swipeHandler->OnStartSwipeListeners.Connect([](SwipeEventData) {}),
      m_swipeHandler->OnSwipingListeners.Connect([this](SwipeEventData ev) { OnSwiping(ev); }),
      m_swipeHandler->OnEndSwipeListeners.Connect([](SwipeEventData) {}),
  };
}

void UIScrollable::Update(float) {
  UpdateLimit();
}

void UIScrollable::OnSwiping(SwipeEventData ev) {
  // Without a reference UpdateLimit leaves m_limits at zero, and SetPos would pull the content to
  // 0.
  if (!m_reference) return;
  switch (m_axis) {
    case ScrollAxis::Horizontal:
      SetPos(ev.Delta, 0);
      break;
    case ScrollAxis::Vertical:
      SetPos(ev.Delta, 1);
      break;
    case ScrollAxis::Both:
      // Each call rereads the position and changes one coordinate, so the second keeps what the
      // first moved.
      SetPos(ev.Delta, 0);
      SetPos(ev.Delta, 1);
      break;
  }
}

void UIScrollable::SetPos(engine::Vec2 delta, int axis) {
  if (!m_uiRect || (axis != 0 && axis != 1)) return;
  m_delta = UiRectExtensions::GetScaledPos(*m_uiRect, delta);
  engine::Vec2 pos = m_uiRect->anchoredPosition;
  float& c = Along(pos, axis);
  // The lower limit is stored with its sign turned: limits (150, 350) mean -150 to 350, so 300
  // moved by 80 stops at 350.
  c = MathExtensions::Clamp(c + Get(m_delta, axis), -m_limits[axis].x, m_limits[axis].y);
  m_uiRect->anchoredPosition = pos;
}

void UIScrollable::UpdateLimit() {
  if (!m_uiRect || !m_rootRect || !m_reference) return;
  const engine::RectTransform& ref = m_reference->rect();
  const engine::Vec2 rootSize = m_rootRect->RectSize();
  const engine::Vec2 refSize = ref.RectSize();
  for (int axis = 0; axis < 2; ++axis) {
    const float size = Get(rootSize, axis);
    // The remembered size starts at zero, so the first real size fills the range; skipping an
    // unchanged axis afterwards keeps the content from being put back every frame.
    if (MathExtensions::Approximately(size, Get(m_rootSize, axis))) continue;
    Along(m_rootSize, axis) = size;
    const float e = std::fabs(Get(refSize, axis) - size);
    const float r = Get(ref.anchoredPosition, axis);
    // A reference 1500 wide at 100 under a root of 1000 gives e = 500 and limits (150, 350).
    m_limits[axis] = {e / 2 - r, e / 2 + r};
    if (axis == 0) UiRectExtensions::SetX(*m_uiRect, m_limits[0].x);
    // Scrolling both ways also places y on every pass whose range changed, so after the first
    // update the content sits at m_limits[1].y.
    if (m_axis == ScrollAxis::Both) UiRectExtensions::SetY(*m_uiRect, m_limits[axis].y);
  }
}

}  // namespace vantrel
