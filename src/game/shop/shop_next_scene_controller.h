#pragma once
// Whether the shop may be left: once an item has been dropped into the cart (it stays so for the
// visit), a check answers m_onStaySceneEv (the shopping has to be finished at the till first);
// before that it answers m_onChangeSceneEv.

#include "engine/fields.h"
#include "pretend/core/event_records.h"
#include "pretend/core/ptd_component_active.h"

namespace quenfold {

class ShopNextSceneController : public vantrel::pretend::PtdComponentActive {
  QF_BEHAVIOUR(ShopNextSceneController)

 public:
  using BaseReceiverEv = vantrel::pretend::BaseReceiverEv;
  using BaseSenderEv = vantrel::pretend::BaseSenderEv;
  using EventScope = vantrel::pretend::EventScope;

  void Reflect(engine::Fields& f) override;
  bool ReactToEvent(const BaseSenderEv& ev, EventScope scope) override;

  bool IsAnyItemOnCart() const { return m_isAnyItemOnCart; }

  // Authored.
  BaseReceiverEv m_onDroppedItemEv;
  BaseReceiverEv m_onCheckNextSceneEv;
  BaseSenderEv m_onChangeSceneEv;
  BaseSenderEv m_onStaySceneEv;

 private:
  bool m_isAnyItemOnCart = false;
};

}  // namespace quenfold
