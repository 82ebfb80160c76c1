/*
 * Applies the pressed look as relative changes to the node's position and image colour, and
 * reverses them on release. SetPressed is the one place that makes these changes, and m_pressed
 * keeps them paired, so a repeated press or release changes nothing.
 */
#include "game/shell/quenfold_ptd_press_look.h"

#include "engine/image.h"
#include "engine/node.h"
#include "engine/rect_transform.h"

namespace quenfold::pretend {

void QuenfoldPtdPressLook::Reflect(engine::Fields& f) {
  f.Field("m_sink", m_sink);
  f.Field("m_darken", m_darken);
}

bool QuenfoldPtdPressLook::HandlesPointer(engine::PointerEventKind kind) const {
  return kind == engine::PointerEventKind::Down || kind == engine::PointerEventKind::Up;
}

void QuenfoldPtdPressLook::OnPointer(engine::PointerEventKind kind, const engine::PointerEventData&) {
  SetPressed(kind == engine::PointerEventKind::Down);
}

void QuenfoldPtdPressLook::OnDestroy() {
  SetPressed(false);
}

void QuenfoldPtdPressLook::SetPressed(bool pressed) {
  if (pressed == m_pressed) return;
  m_pressed = pressed;
  // Undone exactly by the release: the sink is added and taken back, the darkening divided out.
  rect().anchoredPosition.y += pressed ? -m_sink : m_sink;
  engine::Image* image = node()->GetBehaviour<engine::Image>();
  // A factor of 0 or less skips the tint but not the sink, and keeps 1 / m_darken from dividing by
  // zero.
  if (!image || m_darken <= 0.0f) return;
  // With 0.8, a channel at 0.5 goes to 0.4, and 1 / 0.8 = 1.25 brings it back to 0.5.
  const float k = pressed ? m_darken : 1.0f / m_darken;
  image->color.r *= k;
  image->color.g *= k;
  image->color.b *= k;
}

}  // namespace quenfold::pretend
