#pragma once
// What the pretend-play layer needs from the rate-the-game prompt, which is built in a layer above
// this one: the game controller's back key closes its view, and the rate components count
// opportunities and ask for the prompt. The prompt's system implements this and is found among the
// engine's systems. Without one, the back key goes straight to the scene's home or back button and
// the rate components do nothing.

namespace vantrel::pretend {

class IRateGamePrompt {
 public:
  virtual ~IRateGamePrompt() = default;
  virtual bool IsViewShowing() const = 0;
  // In the middle of a show or hide transition.
  virtual bool IsViewTransitioning() const = 0;
  virtual void HideView() = 0;

  // The stored count has reached the configured threshold.
  virtual bool IsExceedCounter() const = 0;
  // Shows the prompt. With `checkCounter` false the count is not looked at; nothing shows once the
  // player has answered; a shown prompt starts the count again from 0 and saves it.
  virtual void Show(bool checkCounter) = 0;
  // One more opportunity counted (written at the next save).
  virtual void AddCount() = 0;
};

}  // namespace vantrel::pretend
