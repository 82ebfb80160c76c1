/*
 * Adds a sine offset to a node's position, z turn and scale while leaving the base values to
 * others. Update turns the clock into a factor, and Apply writes only the difference from
 * m_applied, the share already on the node. Other code may therefore move the node between frames,
 * provided m_applied and the transform change together.
 */
#include "game/care/idle_sway.h"

#include <cmath>
#include <numbers>

#include "engine/node.h"
#include "engine/rect_transform.h"
#include "game/care/screen_box.h"
#include "pretend/core/ptd_object.h"
#include "tween/tween_chainer.h"

namespace quenfold {

void IdleSway::Reflect(engine::Fields& f) {
  f.Field("m_move", m_move);
  f.Field("m_rotation", m_rotation);
  f.Field("m_scale", m_scale);
  f.Field("m_period", m_period);
  f.Field("m_phase", m_phase);
  f.Field("m_onlyInside", m_onlyInside);
}

void IdleSway::Start() {
  if (auto* obj = node()->GetBehaviour<vantrel::pretend::PtdObject>())
    m_object = engine::Ref<vantrel::pretend::PtdObject>(obj);
}

bool IdleSway::IsBusy() const {
  const vantrel::pretend::PtdObject* obj = m_object.get();
  if (!obj) return false;
  if (obj->IsInAction()) return true;
  const vantrel::CTweenChainer* tweens = obj->Tweener();
  return tweens && tweens->IsPlaying();
}

void IdleSway::Update(float dt) {
  if (m_period <= 0.0f || IsBusy()) return;  // hold still: whoever moves the object owns it now
  m_time += dt;
  if (m_time >= m_period) m_time -= m_period;
  // The phase is a fraction of a period: 0.25 at time 0 gives the sine's peak, 1.
  float amount = std::sin(2.0f * std::numbers::pi_v<float> * (m_time / m_period + m_phase));
  if (const engine::Node* area = m_onlyInside.get()) {
    const ScreenBox box = ScreenBox::Of(area->rect());
    const engine::Vec2 at = rect().WorldPosition();
    // Outside the area the offset comes off in one step, while the clock runs on.
    if (!box.ContainsX(at.x) || at.y < box.lo.y || at.y > box.hi.y) amount = 0.0f;
  }
  Apply(amount);
}

void IdleSway::Apply(float amount) {
  const float delta = amount - m_applied;
  if (delta == 0.0f) return;
  m_applied = amount;
  engine::RectTransform& r = rect();
  r.anchoredPosition = {r.anchoredPosition.x + m_move.x * delta, r.anchoredPosition.y + m_move.y * delta};
  r.localEulerAngles.z += m_rotation * delta;
  r.localScale.x += m_scale.x * delta;
  r.localScale.y += m_scale.y * delta;
}

}  // namespace quenfold
