/*
 * Moves one piece of confetti by hand, frame by frame, on its anchored position and z rotation.
 * InitConfetti has to come first, since it supplies the rects and the generator; until then the
 * other methods return early. UpdateConfetti then calls SetXTargetAndSpeed at each sideways target
 * and Reset below the area.
 */
#include "game/shop/shop_confetti.h"

#include "engine/node.h"
#include "engine/rect_transform.h"
#include "foundation/math_extensions.h"

namespace quenfold {

namespace {
// "Either sign": a second draw from [1, 3) negates when it gives 1.
bool DrawNegative(vantrel::Random& rand) {
  return rand.Next(1, 3) == 1;
}
int RoundToInt(float v) {
  return static_cast<int>(vantrel::MathExtensions::RoundHalfEven(v));
}
}  // namespace

// A placeholder seed: every piece takes a freshly seeded generator in InitConfetti.
ShopConfetti::ShopConfetti() : m_rand(0) {}

void ShopConfetti::InitConfetti(engine::RectTransform& area) {
  m_area = &area;
  m_uiRect = &rect();
  // Seeded before Reset, which draws the first position and speeds from it.
  m_rand = vantrel::MathExtensions::GetRandom();
  node()->SetActive(false);
  Reset();
}

void ShopConfetti::Reset() {
  if (!m_uiRect || !m_area) return;
  const float width = m_area->Width();
  const float height = m_area->Height();
  int x = m_rand.Next(0, RoundToInt(width / 2.0f));
  if (DrawNegative(m_rand)) x = -x;
  // For an area 600 high this draws 30 to 599, and adding the half height of 300 starts the piece
  // at y = 330 to 899.
  const int above = m_rand.Next(static_cast<int>(kMargin), RoundToInt(height));
  m_uiRect->anchoredPosition = {static_cast<float>(x), static_cast<float>(RoundToInt(height / 2.0f) + above)};
  m_speed = static_cast<float>(m_rand.Next(70, 400));
  m_speedR = static_cast<float>(m_rand.Next(100, 200));
  if (DrawNegative(m_rand)) m_speedR = -m_speedR;
  m_uiRect->localEulerAngles.z = 0.0f;
  // Comes after the new position is set, because the target is measured from the current x.
  SetXTargetAndSpeed();
}

void ShopConfetti::SetXTargetAndSpeed() {
  if (!m_uiRect) return;
  float distance = static_cast<float>(m_rand.Next(300, 600));
  m_speedX = static_cast<float>(m_rand.Next(20, 50));
  if (DrawNegative(m_rand)) {
    distance = -distance;
    m_speedX = -m_speedX;
  }
  m_targetX = m_uiRect->anchoredPosition.x + distance;
}

void ShopConfetti::UpdateConfetti(float dt) {
  if (!m_uiRect || !m_area) return;
  engine::Vec2& pos = m_uiRect->anchoredPosition;
  pos.y -= m_speed * dt;
  m_uiRect->localEulerAngles.z += m_speedR * dt;
  const float next = pos.x + m_speedX * dt;
  // Past the target in the direction of travel: stop on it and head somewhere new.
  const bool overshoots = m_speedX >= 0.0f ? next > m_targetX : next < m_targetX;
  if (overshoots) {
    pos.x = m_targetX;
    SetXTargetAndSpeed();
  } else {
    pos.x = next;
  }
  if (pos.y < -m_area->Height() / 2.0f - kMargin) Reset();
}

}  // namespace quenfold
