#pragma once
// One crown flying from a cleared cell to the rotation button along a quadratic curve, trailed by its
// glow images; on arrival the controller adds a rotation charge.

#include <optional>
#include <vector>

#include "engine/behaviour.h"
#include "engine/fields.h"
#include "engine/ui_elements.h"
#include "foundation/timer.h"

namespace vantrel {
class TweenRotation;
}

namespace quenfold::blocks {

class BlocksGameController;

class BlocksCrownAnim : public engine::Behaviour {
  QF_BEHAVIOUR(BlocksCrownAnim)

 public:
  static constexpr float kFlightSeconds = 1.0f;
  static constexpr float kGlowLag = 0.03f;

  BlocksCrownAnim();
  ~BlocksCrownAnim() override;

  void Reflect(engine::Fields& f) override;

  void InitCrownAnim(BlocksGameController& controller);
  // Screen positions. False while a flight is running.
  bool Animate(engine::Vec2 from, engine::Vec2 to, float delay);
  void UpdateCrownAnim(float dt);
  bool IsAnimating() const { return m_timer.has_value(); }
  engine::Vec2 QuadraticBezierPoint(float t) const;

  // Authored.
  engine::Ref<vantrel::TweenRotation> m_tweenRotation;
  engine::Ref<engine::Image> m_imgCrown;
  engine::NodeRef m_templateGlow;
  int32_t m_maxGlow = 0;

 private:
  BlocksGameController* m_gc = nullptr;
  std::vector<engine::Node*> m_glowParticles;  // made once at start
  std::optional<vantrel::Timer> m_timer;
  engine::Vec2 m_p0, m_p1, m_p2;
};

}  // namespace quenfold::blocks
