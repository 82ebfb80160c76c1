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
  // The stored count has reached the configured threshold.
  virtual bool IsExceedCounter() const = 0;
  // The player has answered the prompt: it never shows again.
  virtual bool IsStopShowRate() const = 0;
  // Shows the prompt. With `checkCounter` false the count is not looked at; nothing shows once the
  // player has answered; a shown prompt starts the count again from 0 and saves it.
  virtual void Show(bool checkCounter) = 0;
  // One more opportunity counted (written at the next save).
  virtual void AddCount() = 0;
};

}  // namespace quenfold
