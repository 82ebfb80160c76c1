#pragma once
// The main menu's scene controller: it starts the menu music, shows the state of the sound and music
// switches, and offers the actions the menu's buttons are bound to in the scene (play, sound, music,
// more games).

#include <string>

#include "core/scene_controller.h"
#include "engine/behaviour.h"
#include "engine/fields.h"

namespace quenfold::pretend {

class QuenfoldPtdSystem;

class QuenfoldPtdMenu : public engine::Behaviour, public vantrel::ISceneController {
  QF_BEHAVIOUR(QuenfoldPtdMenu)

 public:
  void Reflect(engine::Fields& f) override;

  void InitSceneController(vantrel::ISceneStarter&) override {}
  // Finds the shell, shows both switches and lets custom music start its first track.
  void StartSceneController(vantrel::ISceneStarter& sceneStarter) override;
  void UpdateSceneController(float) override {}

  // Loads the scene the play button leads to.
  void ToGame();
  // Turn the switch on when its volume is 0 or less, off otherwise, and show the result.
  void ToggleSound();
  void ToggleBGM();
  // Opens the store page of this build's store.
  void OnMoreGames1();

  // Show the off node exactly while its volume is not above 0 (nothing without an off node).
  void RenderSoundBtn();
  void RenderBGMBtn();

  QuenfoldPtdSystem* PtdSystem() const { return m_ptdSystem; }

  // --- authored ---
  engine::NodeRef m_soundOffBtn;  // optional: shown while sound effects are off
  engine::NodeRef m_BGMOffBtn;    // optional: shown while music is off
  std::string m_defaultPlayScene;

 private:
  QuenfoldPtdSystem* m_ptdSystem = nullptr;
};

}  // namespace quenfold::pretend
