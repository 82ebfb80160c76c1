/*
 * Shifts a layout sideways to suit the root's width: Start caches the two rects, and Update
 * recomputes only when the width differs from the last one handled.
 */
#include "game/shop/shop_screen_auto_scroll.h"

#include <cmath>

#include "engine/node.h"
#include "engine/rect_transform.h"
#include "foundation/math_extensions.h"

namespace quenfold {

void ShopScreenAutoScroll::Reflect(engine::Fields& f) {
  f.Field("m_reference", m_reference);
}

void ShopScreenAutoScroll::Start() {
  m_uiRect = &rect();
  engine::Node* root = node();
  while (root->parent()) root = root->parent();
  m_rootUiRect = &root->rect();
}

void ShopScreenAutoScroll::Update(float) {
  if (!m_uiRect || !m_rootUiRect || !m_reference) return;
  const float rootWidth = m_rootUiRect->Width();
  if (vantrel::MathExtensions::Approximately(rootWidth, m_rootSize.x)) return;
  m_rootSize = m_rootUiRect->RectSize();
  const engine::RectTransform& reference = m_reference->rect();
  // With a reference 1000 wide at x 200 and a root 1200 wide, e is 100, the limits are (-100, 300)
  // and the layout goes to x -100.
  const float e = std::fabs(reference.Width() - rootWidth) / 2.0f;
  const float p = reference.anchoredPosition.x;
  m_limits = {e - p, e + p};
  m_uiRect->anchoredPosition.x = e - p;
}

}  // namespace quenfold
