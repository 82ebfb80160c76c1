/*
 * Turns two incoming events into one flag and one reply: a drop sets the flag, and a check reads
 * it to pick the broadcast.
 */
#include "game/shop/shop_next_scene_controller.h"

namespace quenfold {

using vantrel::pretend::PtdComponentActive;

void ShopNextSceneController::Reflect(engine::Fields& f) {
  PtdComponentActive::Reflect(f);
  f.Field("m_onDroppedItemEv", m_onDroppedItemEv);
  f.Field("m_onCheckNextSceneEv", m_onCheckNextSceneEv);
  f.Field("m_onChangeSceneEv", m_onChangeSceneEv);
  f.Field("m_onStaySceneEv", m_onStaySceneEv);
}

bool ShopNextSceneController::ReactToEvent(const BaseSenderEv& ev, EventScope scope) {
  // Tested first, so an event that matches both filters only sets the flag and gets no reply.
  if (m_onDroppedItemEv.Matches(ev, scope)) {
    m_isAnyItemOnCart = true;
    return true;
  }
  if (m_onCheckNextSceneEv.Matches(ev, scope)) {
    BroadcastEvent(m_isAnyItemOnCart ? m_onStaySceneEv : m_onChangeSceneEv);
    return true;
  }
  return false;
}

}  // namespace quenfold
