/*
 * Fills in the score before activating the panel's node; without a score text the panel is still
 * shown.
 */
#include "game/care/minigame_panel.h"

#include "engine/node.h"
#include "engine/ui_elements.h"

namespace quenfold {

void MinigamePanel::Reflect(engine::Fields& f) {
  f.Field("m_scoreText", m_scoreText);
  f.Method("Show", this, &MinigamePanel::Show);
}

void MinigamePanel::Show(const std::string& score) {
  if (m_scoreText) m_scoreText->text = score;
  node()->SetActive(true);
}

}  // namespace quenfold
