#pragma once
// A friendly nudge for a child who has stopped playing: after m_idleSeconds without any touch on the
// screen, the hint node (a pointing hand with a glow) appears over something the child has not tried
// yet, taps at it gently for m_showSeconds and goes; while nobody touches, the next hint follows
// after another m_idleSeconds, at the next untried thing. Something counts as tried once an event
// matching its filter has been routed (the sponge's scrub, the bottle's squeeze...). When everything
// has been tried the hints go round all of them. Any touch hides the hint and starts the wait again.
// Nothing of it is saved: each visit starts with nothing tried.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/fields.h"
#include "engine/math.h"
#include "pretend/core/component_interfaces.h"
#include "pretend/core/event_records.h"
#include "pretend/core/ptd_component_active.h"

namespace quenfold {

class BathIdleHint : public vantrel::pretend::PtdComponentActive,
                     public vantrel::pretend::IUpdateableComponent {
  QF_BEHAVIOUR(BathIdleHint)

 public:
  using BaseReceiverEv = vantrel::pretend::BaseReceiverEv;
  using BaseSenderEv = vantrel::pretend::BaseSenderEv;
  using EventScope = vantrel::pretend::EventScope;

  // One thing to point at, and the event that says it was tried.
  class HintTargetEv : public BaseReceiverEv {
   public:
    engine::NodeRef m_target;
    void Reflect(engine::Fields& f) override;
  };

  void Reflect(engine::Fields& f) override;
  void InitComponent(vantrel::ISceneStarter& sceneStarter,
                     vantrel::pretend::IGameController& gameController) override;
  bool ReactToEvent(const BaseSenderEv& ev, EventScope scope) override;
  void UpdateComponent(float dt) override;

  // --- queries ---
  bool IsShowing() const { return m_showing >= 0; }
  // The target pointed at now, or -1.
  int Showing() const { return m_showing; }
  bool WasTried(size_t index) const { return index < m_tried.size() && m_tried[index]; }

  // Authored.
  engine::NodeRef m_hint;  // shown over the target; hidden at start
  std::vector<HintTargetEv> m_targets;
  float m_idleSeconds = 8.0f;
  float m_showSeconds = 4.0f;
  engine::Vec2 m_offset{30.0f, -40.0f};  // from the target's centre to the hint's, canvas units

 private:
  int NextTarget() const;
  void Show(int index);
  void Hide();
  uint64_t Presses() const;

  std::vector<bool> m_tried;
  int m_showing = -1;
  int m_last = -1;  // the target hinted at last
  float m_idle = 0.0f;
  float m_shownFor = 0.0f;
  uint64_t m_presses = 0;
  engine::Vec2 m_hintHome{0.0f, 0.0f};
};

}  // namespace quenfold
