/*
 * Keeps units in slots laid out from a fixed left edge by their widths. A drag swaps indices with
 * passed neighbours, and each unit marked as arranging is then moved by UpdateArrangeable towards
 * the slot GetToPos gives for its index. That lookup goes by position in the vector, so the
 * indices must run from 0 without gaps and the vector must stay sorted by them.
 */
#include "foundation/arrangeable.h"

#include <algorithm>

#include "engine/rect_transform.h"
#include "foundation/math_extensions.h"

namespace vantrel {

namespace {
float WidthOf(const IArrangeable* unit) {
  const engine::RectTransform* rt = unit ? unit->ArrangeTransform() : nullptr;
  return rt ? rt->Width() : 0.0f;
}
}  // namespace

CArrangeable::CArrangeable(std::span<IArrangeable* const> units)
    : m_arrangeUnits(units.begin(), units.end()) {
  // Nulls go first, because front() and the later loops dereference units unchecked.
  std::erase(m_arrangeUnits, nullptr);
  if (m_arrangeUnits.empty()) return;
  if (const engine::RectTransform* rt = m_arrangeUnits.front()->ArrangeTransform())
    m_anchorPos = rt->anchoredPosition - engine::Vec2{rt->Width() / 2, 0.0f};
}

// With the anchor at 0 and widths 100, 60 and 80, index 1 gives 100 + 30 = 130. A negative index
// gives the left edge, one past the end the right edge.
engine::Vec2 CArrangeable::GetToPos(int idx) const {
  float x = m_anchorPos.x;
  const size_t count = m_arrangeUnits.size();
  for (size_t i = 0; i < count && static_cast<int>(i) < idx; ++i) x += WidthOf(m_arrangeUnits[i]);
  if (idx >= 0 && static_cast<size_t>(idx) < count)
    x += WidthOf(m_arrangeUnits[static_cast<size_t>(idx)]) / 2;
  return {x, m_anchorPos.y};
}

IArrangeable* CArrangeable::FindByIndex(int index) const {
  for (IArrangeable* u : m_arrangeUnits)
    if (u->ArrangeIndex() == index) return u;
  return nullptr;
}

void CArrangeable::OnArrangeStart(IArrangeable* unit) {
  if (!unit || !unit->ArrangeTransform()) return;
  const int index = unit->ArrangeIndex();
  for (const int neighbourIndex : {index - 1, index + 1}) {
    IArrangeable* other = FindByIndex(neighbourIndex);
    if (!other || other == unit || other->IsArranging() || !other->ArrangeTransform()) continue;
    const float x = unit->ArrangeTransform()->anchoredPosition.x;
    const float otherX = other->ArrangeTransform()->anchoredPosition.x;
    // Read again on each pass, since a swap with the first neighbour has already changed it.
    const int own = unit->ArrangeIndex();
    const int theirs = other->ArrangeIndex();
    const bool passedRight = x > otherX && own < theirs;
    const bool passedLeft = x < otherX && own > theirs;
    if (!passedRight && !passedLeft) continue;
    unit->SetArrangeIndex(theirs);
    other->SetArrangeIndex(own);
    other->SetIsArranging(true);
  }
  // GetToPos adds up widths in vector order, so swapped indices must be reflected here before the
  // next glide step.
  std::stable_sort(
      m_arrangeUnits.begin(), m_arrangeUnits.end(),
      [](const IArrangeable* a, const IArrangeable* b) { return a->ArrangeIndex() < b->ArrangeIndex(); });
}

void CArrangeable::OnArrangeEnd(IArrangeable* unit) {
  if (unit) unit->SetIsArranging(true);
}

void CArrangeable::UpdateArrangeable(float dt) {
  for (IArrangeable* unit : m_arrangeUnits) {
    if (!unit->IsArranging()) continue;
    // The fraction applies to the distance still left: with dt 0.1 a unit 100 away is 80, then 48,
    // then 19.2 away.
    const float delta = unit->DeltaArrange() + 2.0f * dt;
    unit->SetDeltaArrange(delta);
    if (delta < 1.0f) {
      engine::RectTransform* rt = unit->ArrangeTransform();
      if (!rt) continue;
      const engine::Vec2 from = rt->anchoredPosition;
      const engine::Vec2 to = GetToPos(unit->ArrangeIndex());
      rt->anchoredPosition = from + (to - from) * MathExtensions::Clamp(delta, 0.0f, 1.0f);
    } else {
      unit->SetIsArranging(false);
      unit->SetDeltaArrange(0.0f);
    }
  }
}

}  // namespace vantrel
