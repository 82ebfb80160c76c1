/*
 * Passes a tap on this node to the controller's OnTap with the side set in m_isRight.
 */
#include "game/minigames/bird_tap.h"

#include "engine/node.h"
#include "game/minigames/bird_game_controller.h"
#include "ui/gesture_handler.h"

namespace quenfold::bird {

BirdTap::BirdTap() = default;
BirdTap::~BirdTap() = default;

void BirdTap::Reflect(engine::Fields& f) {
  f.Field("m_isRight", m_isRight);
}

void BirdTap::InitTapArea(BirdGameController& controller) {
  m_controller = &controller;
  m_tapHandler = std::make_unique<vantrel::CGestureHandler>(*node());
  m_tapHandler->SetTappable();
  // The listener captures this and reads m_controller at each tap, so the controller must outlive
  // the connection.
  m_tapConnection =
      m_tapHandler->OnTapListeners.Connect([this](engine::Vec2) { m_controller->OnTap(m_isRight); });
}

}  // namespace quenfold::bird
