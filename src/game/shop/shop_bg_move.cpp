/*
 * Slides a wide rect sideways until its x reaches a measured limit, then broadcasts an event.
 * m_selectedEvent drives this: OnStartGame or a matching event sets it to 0 or above,
 * UpdateComponent moves the rect while it stays there, and arrival puts it back to -1.
 */
#include "game/shop/shop_bg_move.h"

#include <string>

#include "engine/node.h"
#include "engine/rect_transform.h"

namespace quenfold {

using vantrel::pretend::PtdComponentActive;

void ShopBGMove::MoveToAnchoredTargetEv::Reflect(engine::Fields& f) {
  BaseReceiverEv::Reflect(f);
  f.Field("m_onMoveDone", m_onMoveDone);
}

void ShopBGMove::Reflect(engine::Fields& f) {
  PtdComponentActive::Reflect(f);
  f.Field("m_moveToAnchoredTargetEvs", m_moveToAnchoredTargetEvs);
  f.Field("m_targetRect", m_targetRect);
  f.Field("m_moveOnStart", m_moveOnStart);
  f.Field("m_speed", m_speed);
}

void ShopBGMove::InitComponent(vantrel::ISceneStarter& sceneStarter,
                               vantrel::pretend::IGameController& gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  m_uiRect = &rect();
  m_startMoveDone = BaseSenderEv(node()->name(), std::string(kMoveDoneEventId));
}

void ShopBGMove::OnStartGame() {
  // Here 0 just marks the glide as running; the filter list may be empty.
  m_selectedEvent = m_moveOnStart ? 0 : -1;
}

bool ShopBGMove::ReactToEvent(const BaseSenderEv& ev, EventScope scope) {
  for (size_t i = 0; i < m_moveToAnchoredTargetEvs.size(); ++i) {
    if (!m_moveToAnchoredTargetEvs[i].Matches(ev, scope)) continue;
    // A match during a glide changes the index alone, so the rect carries on from where it is.
    m_selectedEvent = static_cast<int>(i);
    return true;
  }
  return false;
}

void ShopBGMove::UpdateComponent(float dt) {
  if (m_selectedEvent < 0 || !IsActive() || !m_uiRect) return;
  if (!m_decidedCanvasSize) {
    // Measured on the first moving frame, once the canvas has its size for this screen.
    const float visible = m_targetRect ? m_targetRect->rect().Width() : 0.0f;
    // A background 3000 wide behind a visible width of 1000 stops at x = -2000. The result is kept
    // for later glides.
    m_targetMove = visible - m_uiRect->Width();
    m_decidedCanvasSize = true;
  }
  float& x = m_uiRect->anchoredPosition.x;
  x += m_speed * dt;
  // From x = -1990 at speed -200, a frame of 0.1 s gives -2010, which is put back to -2000.
  if (x < m_targetMove) x = m_targetMove;
  if (x <= m_targetMove) {
    // Ended before the event goes out, so a reaction to it may start a new glide.
    m_arrivedEvent = m_selectedEvent;
    m_selectedEvent = -1;
    GenerateMoveDoneEvent();
  }
}

void ShopBGMove::GenerateMoveDoneEvent() {
  if (m_moveOnStart) {
    BroadcastEvent(m_startMoveDone);
    return;
  }
  // m_arrivedEvent is -1 until the first arrival, and this method is public, so it may be called
  // before one.
  if (m_arrivedEvent < 0 || static_cast<size_t>(m_arrivedEvent) >= m_moveToAnchoredTargetEvs.size()) return;
  BroadcastEvent(m_moveToAnchoredTargetEvs[static_cast<size_t>(m_arrivedEvent)].m_onMoveDone);
}

}  // namespace quenfold
