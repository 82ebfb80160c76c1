#pragma once
// A wisp that drifts while the scene is still: steam over the bath water, a glint of light. From
// where it was placed it rises m_rise units over m_period seconds, swaying sideways by m_sway, fading
// in at the start and out at the end, then starts again at its place. m_phase (0 to 1) spreads
// several wisps apart. The fade is the alpha of the image on its node. Decoration only; nothing is
// saved.

#include "engine/behaviour.h"
#include "engine/math.h"

namespace engine {
class Image;
}

namespace quenfold {

class IdleDrift : public engine::Behaviour {
  QF_BEHAVIOUR(IdleDrift)

 public:
  void Reflect(engine::Fields& f) override;
  void Start() override;
  void Update(float dt) override;

  // Authored.
  float m_rise = 120.0f;
  float m_sway = 12.0f;
  float m_period = 4.0f;
  float m_phase = 0.0f;
  float m_maxAlpha = 0.7f;

 private:
  void Place();

  engine::Image* m_image = nullptr;  // on this node, so it lives as long as this behaviour
  engine::Vec2 m_home{0.0f, 0.0f};
  float m_time = 0.0f;
};

}  // namespace quenfold
