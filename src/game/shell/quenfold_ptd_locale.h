#pragma once
// The game's localization system: the localization manager with a language panel. The panel is the
// system's own node, so it lives on the engine object for the whole run; it is hidden after start-up
// and after every choice, and opened through the scene's locale scene manager (the menu's language
// button). Each language button of the panel calls SetLanguage with its language id.
//
// What a panel on the engine object needs that scene texts do not:
//  - The engine object is the first root of the world, so it is drawn first, under the scene. Showing
//    the panel moves the engine's root to the end of the world's roots: drawn last and hit first, the
//    panel covers the running scene. (The engine root carries the canvas scaler the panel is laid
//    out in.)
//  - The back key closes the open panel rather than opening the menu's exit panel behind it.
//  - The scene's locale scene manager only localizes the scene, so the panel refreshes its own
//    localized texts each time it opens, by the same rule (Arabic shaped into visual order).

#include <string>

#include "engine/fields.h"
#include "locale/localization_manager.h"
#include "prompts/i_back_key_handler.h"

namespace quenfold::pretend {

class QuenfoldPtdSystem;

class QuenfoldPtdLocale : public vantrel::LocalizationManager, public quenfold::IBackKeyHandler {
  QF_BEHAVIOUR(QuenfoldPtdLocale)

 public:
  void Reflect(engine::Fields& f) override;

  // Loads every language table, then hides the panel.
  void InitSystem() override;
  // Finds the shell, which stores the choices.
  void StartSystem(vantrel::VantrelEngine& gameEngine) override;

  // Shows or hides the panel.
  void Show(bool flag) override;
  bool IsShowing() const;

  // Switches to `id` (the running scene's texts follow at once), has the choice stored, and closes
  // the panel. An id without a language table is refused with a log line (it would show "??"
  // everywhere); the panel still closes.
  void SetLanguage(const std::string& id);

  // The back key closes an open panel (the menu's exit confirmation offers it the key first).
  bool HandleBackKey() override;

 private:
  void RefreshPanelTexts();

  QuenfoldPtdSystem* m_ptdSystem = nullptr;
};

}  // namespace quenfold::pretend
