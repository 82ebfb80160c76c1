#pragma once
// The grown-ups' gate: every action that leaves the game (a store page, the more-games page, a web
// link, the privacy policy or the terms) first shows this panel, and the link opens only when it is
// passed. The game is played by children of two to six, who must not be able to leave it by chance,
// while a parent should pass it in a few seconds without reading a word of any language.
//
// The panel shows a row of three shapes (the order) above a set of larger shape buttons. The grown-up
// presses and holds each shape of the order, in the order shown, for m_holdSeconds each; the held
// button swells as the hold runs and the shape in the order row is ticked once it is done. The shapes
// and their places are drawn afresh each time the gate opens. The order reads the way the language
// reads: from the right in a right-to-left language (the row and its arrow are mirrored).
//
// A press on any other shape, a tap beside the shapes, the close button or the back key closes the
// gate and the link stays closed. Letting go of a shape early only restarts that hold. Mashing with a
// palm fails at the first wrong shape touched, and the chance of three right shapes in a row among
// six is 1 in 120, each held for a full second.
//
// The gate is an engine system: its panel lives on the engine object, is drawn over everything when
// it opens, and installs itself as the application's link gate.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/system.h"
#include "engine/behaviour.h"
#include "engine/fields.h"
#include "engine/link_gate.h"
#include "engine/math.h"
#include "engine/signal.h"
#include "foundation/random.h"
#include "prompts/i_back_key_handler.h"

namespace engine {
class Image;
struct PointerEventData;
}  // namespace engine

namespace quenfold {

class GrownUpsGate : public engine::Behaviour,
                     public vantrel::ISystem,
                     public engine::LinkGate,
                     public IBackKeyHandler {
  QF_BEHAVIOUR(GrownUpsGate)

 public:
  GrownUpsGate();
  ~GrownUpsGate() override;

  void Reflect(engine::Fields& f) override;

  // Hides the panel, wires the shape buttons and installs the gate in the application.
  void InitSystem() override;
  void StartSystem(vantrel::VantrelEngine&) override {}
  // Runs the hold in progress; the back key closes an open gate.
  void UpdateSystem(float dt) override;
  void OnChangeScene(int) override {}

  // engine::LinkGate: opens the gate with a fresh order. Refused while the gate is open already.
  bool AskGrownUp(std::function<void()> onPassed) override;
  // Closes the gate without passing it (bound to the close button and the dim background).
  void Close();
  bool HandleBackKey() override;

  bool IsShowing() const;
  // The order to hold, as indices into m_shapeSprites, and the sprite index each button shows.
  const std::vector<int>& Order() const { return m_order; }
  const std::vector<int>& ButtonShapes() const { return m_buttonShapes; }
  // How many shapes of the order have been held so far.
  int Passed() const { return m_step; }

  // Authored.
  std::vector<std::string> m_shapeSprites;               // one sprite per shape, at least as many as buttons
  std::vector<engine::Ref<engine::Image>> m_orderSlots;  // the order row, first shape first
  std::vector<engine::NodeRef> m_doneMarks;              // one tick per order slot, shown once it is held
  std::vector<engine::Ref<engine::Image>> m_buttons;     // the shapes to press; each carries a PointerTrigger
  engine::NodeRef m_orderArrow;  // points the way the order reads; mirrored right to left
  float m_holdSeconds = 1.0f;
  float m_holdSwell = 0.2f;  // a held button grows by up to this fraction of its size

 protected:
  void OnDestroy() override;

 private:
  void Shuffle();
  void LayOutForReadingDirection();
  void OnButtonDown(size_t button, const engine::PointerEventData& data);
  void OnButtonUp(size_t button, const engine::PointerEventData& data);
  void StopHold();
  // Hides the panel; runs the pending request's callback when `passed`.
  void Finish(bool passed);

  vantrel::Random m_random;
  std::function<void()> m_onPassed;
  std::vector<int> m_order;
  std::vector<int> m_buttonShapes;
  std::vector<float> m_slotX;               // authored x of each order slot (mirrored right to left)
  std::vector<engine::Vec3> m_buttonScale;  // authored scale of each button
  std::vector<engine::Connection> m_connections;
  int m_step = 0;
  int m_heldButton = -1;
  int m_heldPointer = 0;
  float m_heldTime = 0.0f;
  bool m_installed = false;
};

}  // namespace quenfold
