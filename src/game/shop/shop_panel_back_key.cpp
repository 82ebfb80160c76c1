#include "game/shop/shop_panel_back_key.h"

#include "engine/app.h"
#include "engine/input.h"

namespace quenfold {

using vantrel::pretend::PtdComponentActive;

void ShopPanelBackKey::Reflect(engine::Fields& f) {
  PtdComponentActive::Reflect(f);
  f.Field("m_onOpenEv", m_onOpenEv);
  f.Field("m_onCloseEvs", m_onCloseEvs);
  f.Field("m_onBackKeyEv", m_onBackKeyEv);
}

void ShopPanelBackKey::OnStartGame() {
  m_isOpen = false;
}

bool ShopPanelBackKey::ReactToEvent(const BaseSenderEv& ev, EventScope scope) {
  if (m_onOpenEv.Matches(ev, scope)) {
    m_isOpen = true;
    return true;
  }
  for (const BaseReceiverEv& close : m_onCloseEvs) {
    if (close.Matches(ev, scope)) {
      m_isOpen = false;
      return true;
    }
  }
  return false;
}

void ShopPanelBackKey::UpdateComponent(float) {
  if (!m_isOpen || !IsActive()) return;
  engine::App* application = app();
  if (!application || !application->input().KeyDown(engine::Key::Back)) return;
  // Taken for the panel: the game controller, updated after its objects, would otherwise press the
  // home button with the same key and leave the shop.
  application->input().ConsumeKeyDown(engine::Key::Back);
  m_isOpen = false;
  BroadcastEvent(m_onBackKeyEv);
}

}  // namespace quenfold
