#pragma once
// The panel an arcade mini-game shows when it ends: the final score in its text, and the panel node
// shown. Its buttons are scene authoring.

#include <string>

#include "engine/behaviour.h"
#include "engine/fields.h"
#include "engine/ui_elements.h"

namespace quenfold {

class MinigamePanel : public engine::Behaviour {
  QF_BEHAVIOUR(MinigamePanel)

 public:
  void Reflect(engine::Fields& f) override;
  void Show(const std::string& score);

  // Authored.
  engine::Ref<engine::Text> m_scoreText;
};

}  // namespace quenfold
