#pragma once
// Gentle life on a scene object while nobody handles it: a slow back-and-forth of its position,
// turn and size (a bear breathing, a toy rocking on the water). The sway is added on top of wherever
// the object is: each frame the previous frame's offset is taken back and the new one put on, so
// drags and tweens keep their own values. While the object is busy (held, gliding, or one of its
// tweens playing) the sway holds still and lets them work; with m_onlyInside it sways only while its
// centre is over that area (rocking only in the water). Nothing of it is saved; positions, the only
// saved part of an object's placement, move by at most the authored amplitude.

#include "engine/behaviour.h"
#include "engine/fields.h"
#include "engine/math.h"
#include "pretend/core/ptd_object.h"

namespace quenfold {

class IdleSway : public engine::Behaviour {
  QF_BEHAVIOUR(IdleSway)

 public:
  void Reflect(engine::Fields& f) override;
  void Start() override;
  void Update(float dt) override;

  // Authored.
  engine::Vec2 m_move{0.0f, 0.0f};   // position amplitude, canvas units
  float m_rotation = 0.0f;           // turn amplitude, degrees
  engine::Vec2 m_scale{0.0f, 0.0f};  // size amplitude, added to the scale
  float m_period = 3.0f;             // seconds for one whole sway
  float m_phase = 0.0f;              // where in its period it starts, 0 to 1
  engine::NodeRef m_onlyInside;      // optional: sways only while over this area

 private:
  bool IsBusy() const;
  void Apply(float amount);

  engine::Ref<vantrel::pretend::PtdObject> m_object;  // the object on this node, when there is one
  float m_time = 0.0f;
  float m_applied = 0.0f;  // the sway factor now on the node, in [-1, 1]
};

}  // namespace quenfold
