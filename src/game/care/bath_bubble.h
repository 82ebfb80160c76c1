#pragma once
// One soap bubble. While shown it rises at its own speed and drifts sideways towards a target x,
// choosing a new target (and direction) each time it gets there; at its vanishing height it hides and
// is made ready for the next squeeze: back at the bottom of the area, at a random x, with new speeds.
// A bubble is in use exactly while its node is shown.

#include "engine/behaviour.h"
#include "foundation/random.h"

namespace engine {
class RectTransform;
}

namespace quenfold {

class BathBubble : public engine::Behaviour {
  QF_BEHAVIOUR(BathBubble)

 public:
  BathBubble();

  // Keeps the area, takes its own random generator, then Reset().
  void InitBubble(engine::RectTransform& area);
  // One frame of rising and drifting; at the vanishing height the bubble resets (and hides).
  void UpdateBubble(float dt);
  // x = +-d with d in [0, round(area width / 2)), y = 0, a rise speed in [30, 70), a sideways target
  // and speed, a vanishing height in [500, 900), hidden. Every draw is a whole number.
  void Reset();
  bool IsActive() const;
  // A sideways distance in [300, 600) and speed in [20, 50), both negated half of the time; the
  // target is the current x plus that distance.
  void SetXTargetAndSpeed();

  // --- queries ---
  float Speed() const { return m_speed; }
  float SpeedX() const { return m_speedX; }
  float TargetX() const { return m_targetX; }
  float TargetY() const { return m_targetY; }

 private:
  engine::RectTransform* m_uiRect = nullptr;
  engine::RectTransform* m_area = nullptr;
  vantrel::Random m_rand;
  float m_speed = 0.0f;
  float m_speedX = 0.0f;
  float m_targetX = 0.0f;
  float m_targetY = 0.0f;
};

}  // namespace quenfold
