/*
 * Loops a UI node through a rise, sway and fade, all derived from one clock. Start records the
 * home position and the phase offset, Update advances and wraps the clock, and Place writes
 * absolute values from it, so Start has to come first.
 */
#include "game/care/idle_drift.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/image.h"
#include "engine/node.h"
#include "engine/rect_transform.h"

namespace quenfold {

void IdleDrift::Reflect(engine::Fields& f) {
  f.Field("m_rise", m_rise);
  f.Field("m_sway", m_sway);
  f.Field("m_period", m_period);
  f.Field("m_phase", m_phase);
  f.Field("m_maxAlpha", m_maxAlpha);
}

void IdleDrift::Start() {
  m_image = node()->GetBehaviour<engine::Image>();
  m_home = rect().anchoredPosition;
  // Only the fraction of the phase counts: a phase of 1.25 with a period of 4 starts at 1 second.
  m_time = m_period * (m_phase - std::floor(m_phase));
  Place();
}

void IdleDrift::Update(float dt) {
  if (m_period <= 0.0f) return;
  m_time += dt;
  if (m_time >= m_period) m_time -= m_period;
  Place();
}

void IdleDrift::Place() {
  const float t = m_period > 0.0f ? m_time / m_period : 0.0f;  // 0 to 1 through one drift
  const float sway = std::sin(2.0f * std::numbers::pi_v<float> * t) * m_sway;
  rect().anchoredPosition = {m_home.x + sway, m_home.y + m_rise * t};
  // In over the first quarter, out over the last third.
  const float alpha = std::clamp(std::min(t / 0.25f, (1.0f - t) / 0.34f), 0.0f, 1.0f) * m_maxAlpha;
  if (m_image) m_image->color.a = alpha;
}

}  // namespace quenfold
