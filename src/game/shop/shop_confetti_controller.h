#pragma once
// The confetti that rains over the shop when every item is in the bag. The pieces are children of
// this component's node: the authored template is piece 0, the others copies of it made at set-up
// and named "confetti" + index, each with a picture drawn from m_sprites at its natural size. The
// start filter shows them all and lets them fall; the stop filter hides them and puts each back above
// the area. Nothing here is saved: a new visit starts without confetti.

#include <string>
#include <vector>

#include "engine/fields.h"
#include "foundation/random.h"
#include "pretend/core/component_interfaces.h"
#include "pretend/core/event_records.h"
#include "pretend/core/ptd_component_active.h"

namespace quenfold {

class ShopConfetti;

class ShopConfettiController : public vantrel::pretend::PtdComponentActive,
                               public vantrel::pretend::IUpdateableComponent {
  QF_BEHAVIOUR(ShopConfettiController)

 public:
  using BaseReceiverEv = vantrel::pretend::BaseReceiverEv;
  using BaseSenderEv = vantrel::pretend::BaseSenderEv;
  using EventScope = vantrel::pretend::EventScope;

  ShopConfettiController();

  void Reflect(engine::Fields& f) override;
  void InitComponent(vantrel::ISceneStarter& sceneStarter,
                     vantrel::pretend::IGameController& gameController) override;
  bool ReactToEvent(const BaseSenderEv& ev, EventScope scope) override;
  void UpdateComponent(float dt) override;

  bool IsAnimated() const { return m_isAnimated; }
  const std::vector<ShopConfetti*>& Confetti() const { return m_confetties; }

  // Authored.
  std::vector<std::string> m_sprites;
  engine::NodeRef m_template;  // the first piece, also the template of the others
  BaseReceiverEv m_onStartConfettiEv;
  BaseReceiverEv m_onStopConfettiEv;
  engine::NodeRef m_area;  // the rect the confetti falls through
  int32_t m_total = 0;

 private:
  void CreateConfetti();

  // Made once at set-up; never changes afterwards, so the frame walk needs no guard.
  std::vector<ShopConfetti*> m_confetties;
  vantrel::Random m_rand;
  bool m_isAnimated = false;
};

}  // namespace quenfold
