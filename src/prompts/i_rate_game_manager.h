#pragma once
// What the rest of the game asks of the rate-the-game prompt system: the game shell counts scene
// changes towards it and shows it when the count is reached, and the exit confirmation gives it the
// back key while its view is up (the part it shares with the pretend-play game controller). The
// prompt's system implements this and is found among the engine's systems; when the game has none,
// the callers skip what they would have asked of it.

#include "pretend/core/rate_game_prompt.h"

namespace quenfold {

class IRateGameManager : public vantrel::pretend::IRateGamePrompt {
 public:
  // The authored switch that lets the shell count scene changes (m_checkCounterOnChangeScene).
  virtual bool CheckCounterOnChangeScene() const = 0;
  // The player has answered the prompt: it never shows again.
  virtual bool IsStopShowRate() const = 0;
};

}  // namespace quenfold
