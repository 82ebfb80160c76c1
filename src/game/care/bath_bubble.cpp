#include "game/care/bath_bubble.h"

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

void BathBubble::UpdateBubble(float dt) {
  if (!m_uiRect) return;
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
  if (pos.y >= m_targetY) Reset();
}

bool BathBubble::IsActive() const {
  return node()->activeSelf();
}

}  // namespace quenfold
