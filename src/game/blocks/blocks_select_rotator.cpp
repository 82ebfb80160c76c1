/*
 * Counts rotation charges and shows them, with each change going through UpdateCount so the gauge
 * and text match the number. InitRotator comes first, as it links the tray and the tap handler.
 */
#include "game/blocks/blocks_select_rotator.h"

#include <string>

#include "engine/node.h"
#include "game/blocks/blocks_select.h"
#include "tween/tween_behaviours.h"
#include "ui/gesture_handler.h"

namespace quenfold::blocks {

BlocksSelectRotator::BlocksSelectRotator() = default;
BlocksSelectRotator::~BlocksSelectRotator() = default;

void BlocksSelectRotator::Reflect(engine::Fields& f) {
  f.Field("m_imgGauge", m_imgGauge);
  f.Field("m_txtCount", m_txtCount);
  f.Field("m_tweenScale", m_tweenScale);
}

void BlocksSelectRotator::InitRotator(BlocksSelect& select) {
  m_select = &select;
  m_count = 0;
  UpdateCount(0);
  if (m_tweenScale) m_tweenScale->Setup();
  m_gestures = std::make_unique<vantrel::CGestureHandler>(*node());
  m_gestures->SetTappable();
  m_tapConnection = m_gestures->OnTapListeners.Connect([this](engine::Vec2) { OnTap(); });
}

void BlocksSelectRotator::OnTap() {
  // The order of the tests matters: OnRotate is asked only when a charge exists, and the charge is
  // spent only if it agrees.
  if (m_count > 0 && m_select && m_select->OnRotate()) UpdateCount(-1);
}

void BlocksSelectRotator::Add() {
  if (m_tweenScale) m_tweenScale->Play();
  UpdateCount(+1);
}

// Does not clamp, so callers must not take the count below zero; OnTap checks first.
void BlocksSelectRotator::UpdateCount(int delta) {
  m_count += delta;
  if (m_imgGauge) m_imgGauge->node()->SetActive(m_count > 0);
  if (m_txtCount) m_txtCount->text = std::to_string(m_count);
}

void BlocksSelectRotator::UpdateRotator(float dt) {
  if (m_tweenScale && m_tweenScale->IsPlaying()) m_tweenScale->UpdateTween(dt);
}

}  // namespace quenfold::blocks
