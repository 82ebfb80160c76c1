#pragma once
// One piece of confetti. It starts above its area, falls at its own speed while spinning and
// drifting sideways towards a target x (a new target and direction each time it gets there), and
// starts again from above once it has fallen below the area, so the confetti rains until stopped.
// Positions are anchored positions relative to the area's centre; every draw is a whole number.

#include "engine/behaviour.h"
#include "foundation/random.h"

namespace engine {
class RectTransform;
}

namespace quenfold {

class ShopConfetti : public engine::Behaviour {
  QF_BEHAVIOUR(ShopConfetti)

 public:
  // How far above the area a piece starts at least, and below it a piece starts again.
  static constexpr float kMargin = 30.0f;

  ShopConfetti();

  // Keeps the area, takes its own random generator, hides the piece and Reset()s it.
  void InitConfetti(engine::RectTransform& area);
  // One frame of falling, spinning and drifting.
  void UpdateConfetti(float dt);
  // Above the area at a random x, with new fall and spin speeds and rotation 0.
  void Reset();
  // A sideways distance in [300, 600) and speed in [20, 50), both negated half of the time.
  void SetXTargetAndSpeed();

  float Speed() const { return m_speed; }
  float SpeedX() const { return m_speedX; }
  float SpeedR() const { return m_speedR; }
  float TargetX() const { return m_targetX; }

 private:
  engine::RectTransform* m_uiRect = nullptr;
  engine::RectTransform* m_area = nullptr;
  vantrel::Random m_rand;
  float m_speed = 0.0f;
  float m_speedX = 0.0f;
  float m_speedR = 0.0f;
  float m_targetX = 0.0f;
};

}  // namespace quenfold
