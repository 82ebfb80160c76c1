#pragma once
// What the game controller's back key needs from the rate-the-game prompt, which is built in a layer
// above this one: the prompt's system implements this, and the controller finds it among the
// engine's systems. Without one, the back key goes straight to the scene's home or back button.

namespace vantrel::pretend {

class IRateGamePrompt {
 public:
  virtual ~IRateGamePrompt() = default;
  virtual bool IsViewShowing() const = 0;
  // In the middle of a show or hide transition.
  virtual bool IsViewTransitioning() const = 0;
  virtual void HideView() = 0;
};

}  // namespace vantrel::pretend
