/*
 * Tints a button's image grey on pointer down and returns it to white on pointer up, through
 * listeners that Start attaches.
 */
#include "game/blocks/ui_button.h"

#include "engine/node.h"
#include "engine/pointer_trigger.h"

namespace quenfold::blocks {

void UIButton::Reflect(engine::Fields& f) {
  f.Field("m_image", m_image);
}

void UIButton::Start() {
  // The image may still be null after this, so both colour changes check it.
  if (!m_image) m_image = engine::Ref<engine::Image>(node()->GetBehaviour<engine::Image>());
  engine::PointerTrigger* trigger = node()->GetBehaviour<engine::PointerTrigger>();
  if (!trigger) trigger = node()->AddBehaviour<engine::PointerTrigger>();
  m_down = trigger->AddListener(engine::PointerEventKind::Down, [this](const engine::PointerEventData&) {
    if (engine::Image* image = m_image.get()) image->color = {0.6f, 0.6f, 0.6f, 1.0f};
  });
  m_up = trigger->AddListener(engine::PointerEventKind::Up,
                              [this](const engine::PointerEventData&) { ResetColor(); });
}

void UIButton::ResetColor() {
  // Writes plain opaque white, not a colour remembered from before the press.
  if (engine::Image* image = m_image.get()) image->color = {1.0f, 1.0f, 1.0f, 1.0f};
}

}  // namespace quenfold::blocks
