#pragma once
// Every action that leaves the game (a store page, a web page, one of the game's own documents) is a
// request to the application, which hands it to the grown-ups' gate before anything is opened: the
// game is played by small children, and only a grown-up may take them out of it. The gate lives in a
// layer far above the engine (it is a panel with its own art), so the engine knows it only by this
// interface; without a gate installed, the application opens no link at all.

#include <functional>

namespace engine {

class LinkGate {
 public:
  virtual ~LinkGate() = default;
  // Shows the gate. `onPassed` runs once, later, when a grown-up passes it; it never runs when the
  // gate is answered wrongly or closed. A gate already showing for an earlier request refuses the
  // new one (false, `onPassed` dropped); true when the gate was shown.
  virtual bool AskGrownUp(std::function<void()> onPassed) = 0;
};

}  // namespace engine
