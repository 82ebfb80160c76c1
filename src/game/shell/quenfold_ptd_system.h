#pragma once
// The game's own engine system. It takes the pretend-play system's place on the engine and adds what
// the game shell does for the whole run: it restores the player's language and the two volumes at
// start, chooses the music of every scene, owns the sound and music switches the main menu shows,
// and counts scene changes towards the rate-the-game prompt.
//
// Build index 0 is the main menu; every other index is a gameplay scene.
//
// It is the game's music player for scene components (a scene that changes the music goes through
// it, so the shell always knows the current track).
//
// The switches and the language choice are written back to the scene persister as soon as they
// change, and its file is saved, so a parent's choice survives a restart.

#include <string>
#include <vector>

#include "engine/fields.h"
#include "pretend/components/i_bgm_player.h"
#include "pretend/core/ptd_system.h"

namespace vantrel {
class GamePersisters;
class LocalizationManager;
class SfxManager;
class VantrelEngine;
namespace pretend {
class PtdPersister;
}
}  // namespace vantrel

namespace quenfold {
class IRateGameManager;
}

namespace quenfold::pretend {

class QuenfoldPtdSystem : public vantrel::pretend::PtdSystem, public vantrel::pretend::IBgmPlayer {
  QF_BEHAVIOUR(QuenfoldPtdSystem)

 public:
  void Reflect(engine::Fields& f) override;

  // --- engine system ---
  // Restores the saved settings into the localization system, the sound-effect manager and the
  // application (kiosk mode), registers the music names and finds the rate prompt.
  void StartSystem(vantrel::VantrelEngine& gameEngine) override;
  void UpdateSystem(float dt) override;
  // Counts towards the rate prompt, then chooses the scene's music.
  void OnChangeScene(int index) override;

  // Every scene of this game (its build order) may always be opened; a name the build does not have
  // yet (a place still being made) is refused, so its doors stay shut instead of leading nowhere.
  // Without an application or a build order there is nothing to refuse by: true.
  bool CanOpenScene(const std::string& sceneId) override;

  // --- settings ---
  // On while the effects volume is above 0. Switching sets the volume to exactly 1 or 0.
  bool IsSoundOn() const;
  void SetIsSoundOn(bool on);
  // On while the music volume is above 0. Switching sets the volume to exactly 1 or 0.
  bool IsBGMOn() const;
  void SetIsBGMOn(bool on);
  // Stores a language the player chose (the localization system has already switched to it).
  void SaveLanguage(const std::string& langId);

  // The store page of the more-games button for this build's store.
  const std::string& MoreGameLink() const;
  bool IsInSceneMenu() const { return m_currentScene == 0; }
  // System advertising is off in this game.
  bool ShouldShowAds() const override { return false; }

  // --- music ---
  // Starts one track (looping), replacing the current one; a track already playing is left alone.
  // A scene's own track (one the music-name list does not hold yet) is registered as music first, so
  // it follows the music volume and switch like the menu and gameplay tracks.
  void PlayBGM(const std::string& name) override;
  // Plays the custom track at that index; nothing without custom music.
  void PlayBGMByCustomBGMIndex(int indexCustomBGM);
  // The music rule of a scene change.
  void CheckSystemBGM(int sceneIndex);
  const std::string& GetCurrentBGM() const override { return m_currentBGM; }

  // --- what was found at start (null when absent) ---
  vantrel::SfxManager* SfxManager() const { return m_sfxManager; }
  vantrel::pretend::PtdPersister* Persister() const { return m_ptdPersister; }
  int CurrentScene() const { return m_currentScene; }

  // --- authored ---
  std::string MoreAndroid1;
  std::string MoreIOS1;
  std::string MoreAmazon;
  bool m_isUsingOneBGM = false;
  std::vector<std::string> m_customBGM;
  std::string m_bgmMenu = "bg_kids_menu";
  std::string m_bgmGame = "bg_kids_gameplay";

 private:
  void RestoreLanguage(vantrel::LocalizationManager& locale);
  void RestoreVolumes();
  void RestoreKioskMode();
  // Writes the current volumes to the scene persister and saves it, when they differ from it.
  void StoreVolumes();
  void SavePersister();

  std::string m_currentBGM;
  int m_currentScene = 0;
  vantrel::SfxManager* m_sfxManager = nullptr;
  vantrel::GamePersisters* m_persisters = nullptr;
  vantrel::pretend::PtdPersister* m_ptdPersister = nullptr;
  IRateGameManager* m_rategameManager = nullptr;
};

}  // namespace quenfold::pretend
