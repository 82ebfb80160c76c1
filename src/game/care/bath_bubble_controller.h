#pragma once
// The soap bubbles of the bath. Each m_onShowBubble event sends up the first bubble that is not in
// use; when every bubble is up the event is not taken. Bubbles rise and drift while shown, and vanish
// at their own height, ready to be sent up again.
//
// The bubbles are children of this component's node: the authored template is bubble 0, the others
// copies of it made at set-up and named "bubble" + index. Their start positions spread over the width
// of m_area. Nothing here is saved.
//
// Options for a scene a child plays in: with m_bounds (the visible screen) bubbles stay inside its
// width and vanish before they rise past its top; with m_reuseOldest a squeeze while every bubble is
// up sends the one that went up first up again, so squeezing always shows new bubbles; with
// m_popOnTouch a finger that goes down on a bubble pops it and m_popEv is sent (for the sound).

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/fields.h"
#include "engine/signal.h"
#include "pretend/core/component_interfaces.h"
#include "pretend/core/event_records.h"
#include "pretend/core/ptd_component_active.h"

namespace quenfold {

class BathBubble;
struct BubbleBounds;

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
  // Pops a shown bubble and sends m_popEv; false when it was not up (or already popping).
  bool PopBubble(BathBubble& bubble);

  const std::vector<BathBubble*>& Bubbles() const { return m_bubbles; }

  // Authored.
  engine::NodeRef m_template;  // the first bubble, also the template of the others
  engine::NodeRef m_area;      // its width bounds the bubbles' start positions
  int32_t m_total = 0;
  BaseReceiverEv m_onShowBubble;
  engine::NodeRef m_bounds;  // optional: bubbles keep inside its width and below its top
  bool m_reuseOldest = false;
  bool m_popOnTouch = false;
  BaseSenderEv m_popEv;

 private:
  void CreateBubbles();
  // The bubble the next squeeze sends up: the first hidden one, else (when reusing) the one sent
  // up first, else -1.
  int BubbleToSend() const;
  BubbleBounds CurrentBounds() const;

  // Made once at set-up; never changes afterwards, so the frame walk needs no guard.
  std::vector<BathBubble*> m_bubbles;
  std::vector<engine::Connection> m_touchConnections;  // one per bubble with m_popOnTouch
  uint64_t m_sent = 0;                                 // bubbles sent up so far
};

}  // namespace quenfold
