#pragma once
// The soap bubbles of the bath. Each m_onShowBubble event sends up the first bubble that is not in
// use; when every bubble is up the event is not taken. Bubbles rise and drift while shown, and vanish
// at their own height, ready to be sent up again.
//
// The bubbles are children of this component's node: the authored template is bubble 0, the others
// copies of it made at set-up and named "bubble" + index. Their start positions spread over the width
// of m_area. Nothing here is saved.

#include <string_view>
#include <vector>

#include "engine/fields.h"
#include "pretend/core/component_interfaces.h"
#include "pretend/core/event_records.h"
#include "pretend/core/ptd_component_active.h"

namespace quenfold {

class BathBubble;

class BathBubbleController : public vantrel::pretend::PtdComponentActive,
                             public vantrel::pretend::IUpdateableComponent {
  QF_BEHAVIOUR(BathBubbleController)

 public:
  using BaseReceiverEv = vantrel::pretend::BaseReceiverEv;
  using BaseSenderEv = vantrel::pretend::BaseSenderEv;
  using EventScope = vantrel::pretend::EventScope;

  void Reflect(engine::Fields& f) override;
  void InitComponent(vantrel::ISceneStarter& sceneStarter,
                     vantrel::pretend::IGameController& gameController) override;
  bool ReactToEvent(const BaseSenderEv& ev, EventScope scope) override;
  void UpdateComponent(float dt) override;

  // The first bubble in list order that is not shown, or -1.
  int GetBubbleIndex() const;

  const std::vector<BathBubble*>& Bubbles() const { return m_bubbles; }

  // Authored.
  engine::NodeRef m_template;  // the first bubble, also the template of the others
  engine::NodeRef m_area;      // its width bounds the bubbles' start positions
  int32_t m_total = 0;
  BaseReceiverEv m_onShowBubble;

 private:
  void CreateBubbles();

  // Made once at set-up; never changes afterwards, so the frame walk needs no guard.
  std::vector<BathBubble*> m_bubbles;
};

}  // namespace quenfold
