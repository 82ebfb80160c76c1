#pragma once
// The pressed look of a menu button: while a finger holds it down the button sinks a little and
// darkens, and it comes back up when the finger lifts (or the press is cancelled), wherever the finger
// went meanwhile. It takes only the press and the release, so the button's click still reaches the
// button; the image darkened is the one on this node.

#include "engine/behaviour.h"
#include "engine/pointer_trigger.h"

namespace engine {
class Image;
}

namespace quenfold::pretend {

class QuenfoldPtdPressLook : public engine::Behaviour, public engine::IPointerHandler {
  QF_BEHAVIOUR(QuenfoldPtdPressLook)

 public:
  void Reflect(engine::Fields& f) override;
  bool HandlesPointer(engine::PointerEventKind kind) const override;
  void OnPointer(engine::PointerEventKind kind, const engine::PointerEventData& data) override;
  void OnDestroy() override;

  bool IsPressed() const { return m_pressed; }

  // Authored.
  float m_sink = 6.0f;    // canvas units the button goes down by
  float m_darken = 0.8f;  // the image's colour is multiplied by this while pressed

 private:
  void SetPressed(bool pressed);

  bool m_pressed = false;
};

}  // namespace quenfold::pretend
