/*
 * Moves a crown and its trailing glows along a curve, one flight at a time. InitCrownAnim must run
 * first: it collects the glows and hides the node. Animate then starts a flight, and
 * UpdateCrownAnim advances it each frame until the timer ends and the controller is told. The
 * timer's presence is what marks the object as busy.
 */
#include "game/blocks/blocks_crown_anim.h"

#include <algorithm>

#include "engine/node.h"
#include "engine/rect_transform.h"
#include "engine/world.h"
#include "game/blocks/blocks_game_controller.h"
#include "tween/tween_behaviours.h"

namespace quenfold::blocks {

BlocksCrownAnim::BlocksCrownAnim() = default;
BlocksCrownAnim::~BlocksCrownAnim() = default;

void BlocksCrownAnim::Reflect(engine::Fields& f) {
  f.Field("m_tweenRotation", m_tweenRotation);
  f.Field("m_imgCrown", m_imgCrown);
  f.Field("m_templateGlow", m_templateGlow);
  f.Field("m_maxGlow", m_maxGlow);
}

void BlocksCrownAnim::InitCrownAnim(BlocksGameController& controller) {
  m_gc = &controller;
  if (m_tweenRotation) {
    m_tweenRotation->Setup();
    m_tweenRotation->Play();
  }
  m_glowParticles.clear();
  if (engine::Node* templ = m_templateGlow.get()) {
    for (int i = 0; i < m_maxGlow; ++i) {
      engine::Node* glow = i == 0 ? templ : world()->Instantiate(*templ, templ->parent());
      if (glow) m_glowParticles.push_back(glow);
    }
  }
  if (m_imgCrown) m_imgCrown->node()->SetAsLastSibling();
  m_timer.reset();
  node()->SetActive(false);
}

bool BlocksCrownAnim::Animate(engine::Vec2 from, engine::Vec2 to, float delay) {
  if (m_timer) return false;
  // The delay lengthens this single timer; there is no separate waiting phase.
  m_timer.emplace(delay + kFlightSeconds);
  m_p0 = from;
  // The control point leans 100 towards the target's side and adds 150 to y: from (300, 200) to
  // (500, 600) it is (400, 350).
  m_p1 = {from.x > to.x ? from.x - 100.0f : from.x + 100.0f, from.y + 150.0f};
  m_p2 = to;
  node()->SetActive(true);
  UpdateCrownAnim(0.0f);
  return true;
}

engine::Vec2 BlocksCrownAnim::QuadraticBezierPoint(float t) const {
  const float u = 1.0f - t;
  return {u * u * m_p0.x + 2.0f * u * t * m_p1.x + t * t * m_p2.x,
          u * u * m_p0.y + 2.0f * u * t * m_p1.y + t * t * m_p2.y};
}

void BlocksCrownAnim::UpdateCrownAnim(float dt) {
  if (!m_timer) return;
  if (!m_timer->UpdateTimer(dt)) {
    node()->SetActive(false);
    m_timer.reset();
    if (m_gc) m_gc->OnCrownAnimated();
    return;
  }
  const float t = m_timer->GetPercentage();
  // Glow k runs 0.03 * (k + 1) behind: at t = 0.5 the first two sit at 0.47 and 0.44. The clamp
  // holds them at the start until their turn.
  for (size_t k = 0; k < m_glowParticles.size(); ++k)
    m_glowParticles[k]->rect().SetWorldPosition(
        QuadraticBezierPoint(std::clamp(t - kGlowLag * static_cast<float>(k + 1), 0.0f, 1.0f)));
  if (m_tweenRotation) m_tweenRotation->UpdateTween(dt);
  if (m_imgCrown) m_imgCrown->rect().SetWorldPosition(QuadraticBezierPoint(t));
}

}  // namespace quenfold::blocks
