#pragma once
// A panel drawn over the shop (the till's large keypad) answers the back key while it is open: the
// key closes the panel, and only a press while it is shut goes on to the scene's home button. The
// panel's opening and closing themselves are scene authoring (events that fade and scale it, with
// their sounds); this component follows the same events to know whether the panel is open, and on the
// back key sends m_onBackKeyEv, which the scene wires like a tap on the panel's close control.

#include <vector>

#include "engine/fields.h"
#include "pretend/core/component_interfaces.h"
#include "pretend/core/event_records.h"
#include "pretend/core/ptd_component_active.h"

namespace quenfold {

class ShopPanelBackKey : public vantrel::pretend::PtdComponentActive,
                         public vantrel::pretend::IUpdateableComponent {
  QF_BEHAVIOUR(ShopPanelBackKey)

 public:
  using BaseReceiverEv = vantrel::pretend::BaseReceiverEv;
  using BaseSenderEv = vantrel::pretend::BaseSenderEv;
  using EventScope = vantrel::pretend::EventScope;

  void Reflect(engine::Fields& f) override;
  void OnStartGame() override;
  bool ReactToEvent(const BaseSenderEv& ev, EventScope scope) override;
  // Takes the frame's back key press while open, before the game controller reads it.
  void UpdateComponent(float dt) override;

  bool IsOpen() const { return m_isOpen; }

  // Authored.
  BaseReceiverEv m_onOpenEv;
  std::vector<BaseReceiverEv> m_onCloseEvs;
  BaseSenderEv m_onBackKeyEv;

 private:
  bool m_isOpen = false;  // every visit starts with the panel shut
};

}  // namespace quenfold
