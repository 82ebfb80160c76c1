#include "game/care/bath_bubble.h"

#include <algorithm>

#include "engine/image.h"
#include "engine/node.h"
#include "engine/rect_transform.h"
#include "foundation/math_extensions.h"

namespace quenfold {

namespace {
// "Either sign": a second draw from [1, 3) negates when it gives 1.
bool DrawNegative(vantrel::Random& rand) {
  return rand.Next(1, 3) == 1;
}
}  // namespace

// A placeholder seed: every bubble takes a freshly seeded generator in InitBubble.
BathBubble::BathBubble() : m_rand(0) {}

void BathBubble::InitBubble(engine::RectTransform& area) {
  m_area = &area;
  m_uiRect = &rect();
  m_image = node()->GetBehaviour<engine::Image>();
  if (m_image) m_baseAlpha = m_image->color.a;
  m_baseScale = m_uiRect->localScale.x;
  if (!node()->children().empty()) m_burst = engine::NodeRef(node()->children().front().get());
  m_rand = vantrel::MathExtensions::GetRandom();
  node()->SetActive(false);
  Reset();
}

void BathBubble::Reset() {
  if (!m_uiRect) return;
  const float halfWidth = m_area ? m_area->Width() / 2.0f : 0.0f;
  const int bound = static_cast<int>(vantrel::MathExtensions::RoundHalfEven(halfWidth));
  int x = m_rand.Next(0, bound);
  if (DrawNegative(m_rand)) x = -x;
  m_uiRect->anchoredPosition = {static_cast<float>(x), 0.0f};
  m_speed = static_cast<float>(m_rand.Next(30, 70));
  SetXTargetAndSpeed();
  m_targetY = static_cast<float>(m_rand.Next(500, 900));
  if (IsPopping()) {
    m_popTime = -1.0f;
    SetLook(m_baseScale, m_baseAlpha);
  }
  node()->SetActive(false);
}

void BathBubble::SetXTargetAndSpeed() {
  if (!m_uiRect) return;
  float distance = static_cast<float>(m_rand.Next(300, 600));
  m_speedX = static_cast<float>(m_rand.Next(20, 50));
  if (DrawNegative(m_rand)) {
    distance = -distance;
    m_speedX = -m_speedX;
  }
  m_targetX = m_uiRect->anchoredPosition.x + distance;
}

void BathBubble::SendUp(uint64_t order) {
  m_sentOrder = order;
  node()->SetActive(true);
}

bool BathBubble::Pop() {
  if (!m_uiRect || !IsActive() || IsPopping()) return false;
  m_popTime = 0.0f;
  if (m_burst) m_burst->SetActive(true);
  return true;
}

float BathBubble::HalfSize() const {
  return m_uiRect->Width() * m_uiRect->localScale.x / 2.0f;
}

void BathBubble::KeepInside(const BubbleBounds& bounds) {
  const float lo = bounds.minX + HalfSize();
  const float hi = bounds.maxX - HalfSize();
  if (lo > hi) return;  // bounds narrower than the bubble: nothing sensible to keep
  engine::Vec2& pos = m_uiRect->anchoredPosition;
  pos.x = std::clamp(pos.x, lo, hi);
  // A target beyond an edge would carry the bubble off screen: it turns at the edge instead.
  if (m_targetX < lo || m_targetX > hi) m_targetX = std::clamp(m_targetX, lo, hi);
}

void BathBubble::UpdateBubble(float dt, const BubbleBounds& bounds) {
  if (!m_uiRect) return;
  if (IsPopping()) {
    UpdatePop(dt);
    return;
  }
  engine::Vec2& pos = m_uiRect->anchoredPosition;
  pos.y += m_speed * dt;
  const float next = pos.x + m_speedX * dt;
  // Past the target in the direction of travel: stop on it and head somewhere new.
  const bool overshoots = m_speedX >= 0.0f ? next > m_targetX : next < m_targetX;
  if (overshoots) {
    pos.x = m_targetX;
    SetXTargetAndSpeed();
  } else {
    pos.x = next;
  }
  float vanishAt = m_targetY;
  if (bounds.bounded) {
    KeepInside(bounds);
    // Gone before it leaves the top of the screen, where nobody could see it or pop it.
    vanishAt = std::min(vanishAt, bounds.maxY - HalfSize());
  }
  if (pos.y >= vanishAt) Reset();
}

void BathBubble::UpdatePop(float dt) {
  m_popTime += dt;
  if (m_popTime >= kPopSeconds) {
    if (m_burst) m_burst->SetActive(false);
    Reset();
    return;
  }
  const float t = m_popTime / kPopSeconds;
  SetLook(m_baseScale * (1.0f + kPopSwell * t), m_baseAlpha * (1.0f - t));
}

void BathBubble::SetLook(float scale, float alpha) {
  m_uiRect->localScale = {scale, scale, 1.0f};
  if (m_image) m_image->color.a = alpha;
}

bool BathBubble::IsActive() const {
  return node()->activeSelf();
}

}  // namespace quenfold
