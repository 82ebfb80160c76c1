#pragma once
// The panel that asks whether to quit. In the scenes that carry it (the main menu) the back key does
// not close the game at once: it fades this panel in, and a second press fades it out again. While
// the rate prompt's view is up, the back key belongs to the prompt instead, and an engine system
// with a panel open in front (the language panel) may take the key to close it. The panel fades its
// node's alpha group over 0.3 seconds; a fade started by a button or the back key makes the panel
// busy until it ends, and a busy panel ignores further requests.
//
// A panel that has faded out is still there. The fade of an alpha group makes the group catch
// touches and lets its buttons act only while it is fully opaque, so the panel takes taps (and its
// quit button works) only once it is fully shown, and not at all from the moment it starts to close.

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/behaviour.h"
#include "engine/fields.h"

namespace engine {
class AlphaGroup;
}

namespace vantrel {
class CTweenChainer;
class CTweenFade;
}  // namespace vantrel

namespace quenfold {

class IRateGameManager;

class ExitConfirmation : public engine::Behaviour {
  QF_BEHAVIOUR(ExitConfirmation)

 public:
  static constexpr std::string_view m_show = "tw_show";
  static constexpr std::string_view m_hide = "tw_hide";
  static constexpr float m_popUpFadeTime = 0.3f;

  ExitConfirmation();
  ~ExitConfirmation() override;

  void Reflect(engine::Fields& f) override;

  // Bound to buttons; ignored while busy.
  void Open();
  void Close();
  // Bound to the quit button: the application ends at the end of the frame, and every persister
  // writes its file as it does for every way the game ends. Ignored while the panel is closed or
  // closing.
  void OnConfirmExit();

  // Open or opening.
  bool IsOpen() const { return m_isOpen; }
  bool IsBusy() const { return m_isBusy; }

 protected:
  void Awake() override;
  void Start() override;
  void Update(float dt) override;

 private:
  // Starts the fade towards open or closed. With `fastForward` (only at creation) the panel is not
  // counted as busy while it fades.
  void Animate(bool open, bool fastForward);
  // Offers the back key to the engine's systems that close panels of their own; true when one did.
  bool OfferBackKeyToSystems();
  // Kiosk mode: the panel never opens.
  bool ChildMustNotBeAsked() const;

  engine::AlphaGroup* m_alphaGroup = nullptr;
  std::unique_ptr<vantrel::CTweenFade> m_tween_show;
  std::unique_ptr<vantrel::CTweenFade> m_tween_hide;
  std::unique_ptr<vantrel::CTweenChainer> m_tweener;
  IRateGameManager* m_rateGame = nullptr;
  bool m_isOpen = false;
  bool m_isBusy = false;
  uint32_t m_animation = 0;  // counts the fades started by buttons and the back key
};

}  // namespace quenfold
