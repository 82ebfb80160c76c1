#pragma once
// A pressed look for a button: its image darkens while a finger is down on it.

#include "engine/behaviour.h"
#include "engine/fields.h"
#include "engine/signal.h"
#include "engine/ui_elements.h"

namespace quenfold::blocks {

class UIButton : public engine::Behaviour {
  QF_BEHAVIOUR(UIButton)

 public:
  void Reflect(engine::Fields& f) override;
  void ResetColor();

  engine::Ref<engine::Image> m_image;  // authored; the node's own image when not set

 protected:
  void Start() override;

 private:
  engine::Connection m_down;
  engine::Connection m_up;
};

}  // namespace quenfold::blocks
