#pragma once
// One soap bubble. While shown it rises at its own speed and drifts sideways towards a target x,
// choosing a new target (and direction) each time it gets there; at its vanishing height it hides and
// is made ready for the next squeeze: back at the bottom of the area, at a random x, with new speeds.
// A bubble is in use exactly while its node is shown.
//
// Within bounds (given by the controller each frame, in the controller's frame) the bubble keeps
// inside their width and vanishes before it leaves their top. A popped bubble swells and fades for a
// moment (showing its burst child, when it has one), then resets.

#include <cstdint>

#include "engine/behaviour.h"
#include "engine/fields.h"
#include "foundation/random.h"

namespace engine {
class Image;
class Node;
class RectTransform;
}  // namespace engine

namespace quenfold {

// Where bubbles may go, in the controller's frame: x between minX and maxX, y below maxY.
struct BubbleBounds {
  float minX = 0.0f;
  float maxX = 0.0f;
  float maxY = 0.0f;
  bool bounded = false;
};

class BathBubble : public engine::Behaviour {
  QF_BEHAVIOUR(BathBubble)

 public:
  // How long the swell-and-fade of a pop lasts, seconds, and how big the bubble gets meanwhile.
  static constexpr float kPopSeconds = 0.2f;
  static constexpr float kPopSwell = 0.6f;

  BathBubble();

  // Keeps the area, takes its own random generator, then Reset().
  void InitBubble(engine::RectTransform& area);
  // One frame of rising and drifting; at the vanishing height the bubble resets (and hides).
  void UpdateBubble(float dt, const BubbleBounds& bounds = {});
  // x = +-d with d in [0, round(area width / 2)), y = 0, a rise speed in [30, 70), a sideways target
  // and speed, a vanishing height in [500, 900), hidden. Every draw is a whole number.
  void Reset();
  bool IsActive() const;
  // A sideways distance in [300, 600) and speed in [20, 50), both negated half of the time; the
  // target is the current x plus that distance.
  void SetXTargetAndSpeed();

  // Shows the bubble at the bottom of the area; `order` tells later sends from earlier ones.
  void SendUp(uint64_t order);
  // Starts the pop of a shown bubble (nothing when hidden or already popping).
  bool Pop();
  bool IsPopping() const { return m_popTime >= 0.0f; }
  uint64_t SentOrder() const { return m_sentOrder; }

  // --- queries ---
  float Speed() const { return m_speed; }
  float SpeedX() const { return m_speedX; }
  float TargetX() const { return m_targetX; }
  float TargetY() const { return m_targetY; }

 private:
  float HalfSize() const;
  void KeepInside(const BubbleBounds& bounds);
  void UpdatePop(float dt);
  void SetLook(float scale, float alpha);

  engine::RectTransform* m_uiRect = nullptr;
  engine::RectTransform* m_area = nullptr;
  engine::Image* m_image = nullptr;
  engine::NodeRef m_burst;  // the first child, shown while popping
  vantrel::Random m_rand;
  float m_speed = 0.0f;
  float m_speedX = 0.0f;
  float m_targetX = 0.0f;
  float m_targetY = 0.0f;
  float m_popTime = -1.0f;  // seconds into the pop, or below 0 when not popping
  float m_baseAlpha = 1.0f;
  float m_baseScale = 1.0f;
  uint64_t m_sentOrder = 0;
};

}  // namespace quenfold
