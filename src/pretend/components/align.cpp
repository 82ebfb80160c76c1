/*
 * Slides a node's children into a centred row whenever their number changes. PtdAllignable
 * compares the child count on each update; a change collects the child rects and builds a new
 * CAlligner, which fixes a start and an end for each item. Later updates with the same count only
 * step those moves. Targets are worked out once, so a changed width or spacing has no effect until
 * the next rebuild.
 */
#include "pretend/components/align.h"

#include <algorithm>

#include "engine/node.h"
#include "engine/rect_transform.h"
#include "foundation/math_extensions.h"
#include "foundation/ui_rect_extensions.h"

namespace vantrel::pretend {

// --- CAllignable -------------------------------------------------------------------------------------

CAllignable::CAllignable(engine::RectTransform* rect, engine::Vec2 end, float time)
    : m_uiRect(rect),
      m_start(rect ? UiRectExtensions::Pos(*rect) : engine::Vec2{}),
      m_end(end),
      m_timer(time) {}

void CAllignable::Arrange(float dt) {
  if (!m_uiRect) return;
  m_timer.UpdateTimer(dt);
  // A zero move time gives an infinite fraction once time has passed, which clamps to the end; the
  // NaN of no time at all clamps to the start.
  const float fraction = MathExtensions::Clamp(m_timer.GetPercentage(), 0.0f, 1.0f);
  // From x 0 to 100, a fraction of 0.25 puts the item at 25.
  UiRectExtensions::SetPos(*m_uiRect, m_start + (m_end - m_start) * fraction);
}

// --- CAlligner ---------------------------------------------------------------------------------------

CAlligner::CAlligner(const std::vector<engine::RectTransform*>& rects, float time, float spacing) {
  std::vector<engine::RectTransform*> sorted;
  sorted.reserve(rects.size());
  for (engine::RectTransform* r : rects)
    if (r) sorted.push_back(r);
  // Must come before the gap count below: size() - 1 is unsigned and would wrap to a huge number
  // for an empty row.
  if (sorted.empty()) return;
  // Items with equal x may end up in either order.
  std::sort(sorted.begin(), sorted.end(), [](const engine::RectTransform* a, const engine::RectTransform* b) {
    // Sorting by current position keeps the items' left-to-right order whatever their child order,
    // so neighbours need not cross.
    return UiRectExtensions::X(*a) < UiRectExtensions::X(*b);
  });
  float total = spacing * static_cast<float>(sorted.size() - 1);
  for (const engine::RectTransform* r : sorted) total += UiRectExtensions::Width(*r);
  // x is the left edge of the next item. Widths 20, 40, 20 with spacing 10 total 100, so x starts
  // at -50 and the centres land at -40, 0 and 40.
  float x = -total / 2.0f;
  m_units.reserve(sorted.size());
  for (engine::RectTransform* r : sorted) {
    const float width = UiRectExtensions::Width(*r);
    m_units.emplace_back(r, engine::Vec2{x + width / 2.0f, GetY(*r)}, time);
    x += width + spacing;
  }
}

void CAlligner::Arrange(float dt) {
  for (CAllignable& unit : m_units) unit.Arrange(dt);
}

float CAlligner::GetY(const engine::RectTransform& rect) {
  return UiRectExtensions::Height(rect) / 2.0f;
}

void CollectChildRects(const engine::Node& node, std::vector<engine::RectTransform*>& out) {
  out.clear();
  for (const auto& child : node.children()) out.push_back(&child->rect());
}

// --- PtdAllignable -----------------------------------------------------------------------------------

PtdAllignable::PtdAllignable() = default;
PtdAllignable::~PtdAllignable() = default;

void PtdAllignable::Reflect(engine::Fields& f) {
  f.Field("m_duration", m_duration);
  f.Field("m_spacing", m_spacing);
}

void PtdAllignable::UpdateComponent(float dt) {
  const int count = static_cast<int>(node()->ChildCount());
  if (count == m_childCount) {
    if (m_arranger) m_arranger->Arrange(dt);
    return;
  }
  // Stored before the empty case returns, so an emptied node drops its row once and a child added
  // later triggers a new one.
  m_childCount = count;
  if (count == 0) {
    m_arranger.reset();
    return;
  }
  CollectChildRects(*node(), m_scratch);
  // Replacing the row abandons unfinished moves; every item gets the full m_duration again.
  m_arranger = std::make_unique<CAlligner>(m_scratch, m_duration, m_spacing);
}

}  // namespace vantrel::pretend
