/*
 * Carries settings between the saved record and the running systems, and picks the background
 * music. StartSystem finds the record and the sound-effect manager, then puts the saved language,
 * volumes and kiosk mode into effect; later changes of language or volume go the other way, into
 * the record, and are saved at once. Scene changes feed the rating manager's counter and choose
 * the track, with m_currentBGM remembering which one to stop next. The base system runs first at
 * start, on update and on scene change.
 */
#include "game/shell/quenfold_ptd_system.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "audio/audio_system.h"
#include "audio/sfx_manager.h"
#include "core/game_persisters.h"
#include "core/vantrel_engine.h"
#include "engine/app.h"
#include "engine/log.h"
#include "locale/localization_manager.h"
#include "pretend/core/ptd_persister.h"
#include "prompts/i_rate_game_manager.h"

namespace quenfold::pretend {

namespace {

// A saved volume as the sound-effect manager may take it. The file is outside input: a value that
// is not a number falls back to full volume, anything else is kept within [0, 1].
float SanitisedVolume(float volume, const char* what) {
  // Tested first because every ordered comparison with NaN is false, so the range check below
  // would let it through.
  if (std::isnan(volume)) {
    engine::Log::Warning(std::string("QuenfoldPtdSystem: the saved ") + what + " is not a number: using 1");
    return 1.0f;
  }
  if (volume < 0.0f || volume > 1.0f) {
    // 1.7 becomes 1 and -0.2 becomes 0. The kept value is a whole number, so the cast in the
    // message loses nothing.
    const float kept = volume < 0.0f ? 0.0f : 1.0f;
    engine::Log::Warning(std::string("QuenfoldPtdSystem: the saved ") + what + " " + std::to_string(volume) +
                         " is outside [0, 1]: using " + std::to_string(static_cast<int>(kept)));
    return kept;
  }
  return volume;
}

}  // namespace

void QuenfoldPtdSystem::Reflect(engine::Fields& f) {
  PtdSystem::Reflect(f);
  f.Field("MoreAndroid1", MoreAndroid1);
  f.Field("MoreIOS1", MoreIOS1);
  f.Field("MoreAmazon", MoreAmazon);
  f.Field("m_isUsingOneBGM", m_isUsingOneBGM);
  f.Field("m_customBGM", m_customBGM);
  f.Field("m_bgmMenu", m_bgmMenu);
  f.Field("m_bgmGame", m_bgmGame);
}

void QuenfoldPtdSystem::StartSystem(vantrel::VantrelEngine& gameEngine) {
  PtdSystem::StartSystem(gameEngine);

  // Either may be missing: the restore steps then use their defaults or do nothing, and later
  // changes are not saved.
  m_persisters = gameEngine.GetSystem<vantrel::GamePersisters>();
  m_ptdPersister = m_persisters ? m_persisters->GetPersister<vantrel::pretend::PtdPersister>() : nullptr;

  if (auto* locale = gameEngine.GetSystem<vantrel::LocalizationManager>()) RestoreLanguage(*locale);

  auto* audio = gameEngine.GetSystem<vantrel::AudioSystem>();
  m_sfxManager = audio ? audio->GetManager<vantrel::SfxManager>() : nullptr;
  RestoreVolumes();
  RestoreKioskMode();

  if (m_sfxManager) {
    // A track not named here is registered by PlayBGM when it is first asked for.
    m_sfxManager->SetBGMName(m_bgmMenu, m_bgmGame);
    m_sfxManager->SetBGMName(m_customBGM);
  }

  // The cross-promotion systems would be told here that system advertising is off; this game
  // carries none.

  m_rategameManager = gameEngine.GetSystem<IRateGameManager>();
}

void QuenfoldPtdSystem::RestoreLanguage(vantrel::LocalizationManager& locale) {
  // Without a record the choice is English, which still has to pass the table check below.
  std::string language = m_ptdPersister ? m_ptdPersister->Language() : std::string("en");
  if (!locale.HasLanguage(language)) {
    // A hand-edited or stale file: a language without a table would show "??" everywhere.
    engine::Log::Warning("QuenfoldPtdSystem: the saved language \"" + language + "\" has no table: using \"" +
                         locale.DefaultLanguage() + "\"");
    // The fallback is not written to the record here; the saved id stays until SaveLanguage stores
    // another.
    language = locale.DefaultLanguage();
  }
  locale.SetLang(language);
}

void QuenfoldPtdSystem::RestoreVolumes() {
  if (!m_sfxManager) return;
  const float sound = m_ptdPersister ? SanitisedVolume(m_ptdPersister->SoundVolume(), "sound volume") : 1.0f;
  const float music = m_ptdPersister ? SanitisedVolume(m_ptdPersister->BGMVolume(), "music volume") : 1.0f;
  // Set on the manager directly, since SetIsSoundOn would turn a saved 0.4 into 1 and write the
  // record.
  m_sfxManager->SetVolume(sound);
  m_sfxManager->SetBGMVolume(music);
}

void QuenfoldPtdSystem::RestoreKioskMode() {
  // The saved setting turns kiosk mode on; it never turns off a --kiosk given for this run.
  engine::App* application = app();
  // Kiosk mode that is already on ends the call too, so the log line appears only when the saved
  // setting made the change.
  if (!application || !m_ptdPersister || !m_ptdPersister->KioskMode() || application->kiosk()) return;
  application->SetKiosk(true);
  engine::Log::Info("QuenfoldPtdSystem: kiosk mode is on (the saved setting)");
}

void QuenfoldPtdSystem::UpdateSystem(float dt) {
  PtdSystem::UpdateSystem(dt);
}

void QuenfoldPtdSystem::OnChangeScene(int index) {
  PtdSystem::OnChangeScene(index);
  m_currentScene = index;
  // One scene change either calls Show or adds a count, not both. A count added here is first
  // tested on a later change that passes this outer check.
  if (m_rategameManager && m_rategameManager->CheckCounterOnChangeScene()) {
    if (m_rategameManager->IsExceedCounter())
      m_rategameManager->Show(false);
    else if (!m_rategameManager->IsStopShowRate())
      m_rategameManager->AddCount();
  }
  CheckSystemBGM(index);
}

bool QuenfoldPtdSystem::CanOpenScene(const std::string& sceneId) {
  engine::App* application = app();
  if (!application) return true;
  const std::vector<std::string>& buildOrder = application->scenes().buildOrder();
  // With no build order there is no list to check against, so every scene may be opened, as
  // without an app. Otherwise the id must equal an entry exactly.
  if (buildOrder.empty()) return true;
  return std::find(buildOrder.begin(), buildOrder.end(), sceneId) != buildOrder.end();
}

// --- settings -------------------------------------------------------------------------------

bool QuenfoldPtdSystem::IsSoundOn() const {
  return m_sfxManager && m_sfxManager->Volume() > 0.0f;
}

void QuenfoldPtdSystem::SetIsSoundOn(bool on) {
  // Without a manager nothing is stored either, and the record keeps its volumes.
  if (!m_sfxManager) return;
  m_sfxManager->SetVolume(on ? 1.0f : 0.0f);
  // StoreVolumes reads the level back from the manager, so the record gets what the manager holds.
  StoreVolumes();
}

bool QuenfoldPtdSystem::IsBGMOn() const {
  return m_sfxManager && m_sfxManager->BGMVolume() > 0.0f;
}

void QuenfoldPtdSystem::SetIsBGMOn(bool on) {
  if (!m_sfxManager) return;
  m_sfxManager->SetBGMVolume(on ? 1.0f : 0.0f);
  StoreVolumes();
}

void QuenfoldPtdSystem::SaveLanguage(const std::string& langId) {
  // The stored id is compared, not the running language. If \"xx\" was saved and start-up fell
  // back to \"en\", choosing \"en\" still differs from the record and is saved.
  if (!m_ptdPersister || m_ptdPersister->Language() == langId) return;
  m_ptdPersister->SetLanguage(langId);
  SavePersister();
}

void QuenfoldPtdSystem::StoreVolumes() {
  if (!m_ptdPersister || !m_sfxManager) return;
  const float sound = m_sfxManager->Volume();
  const float music = m_sfxManager->BGMVolume();
  // Equal volumes skip the save. Otherwise both are written together, so a value corrected at
  // start also reaches the record when either switch changes.
  if (m_ptdPersister->SoundVolume() == sound && m_ptdPersister->BGMVolume() == music) return;
  m_ptdPersister->SetSoundVolume(sound);
  m_ptdPersister->SetBGMVolume(music);
  SavePersister();
}

void QuenfoldPtdSystem::SavePersister() {
  if (!m_ptdPersister || !m_persisters) return;
  // Without a serializer the change stays in the record in memory and is not written out.
  if (vantrel::IDataSerializer* serializer = m_persisters->Serializer()) m_ptdPersister->Save(*serializer);
}

const std::string& QuenfoldPtdSystem::MoreGameLink() const {
  return IsAmazon ? MoreAmazon : MoreAndroid1;
}

// --- music ----------------------------------------------------------------------------------

void QuenfoldPtdSystem::PlayBGM(const std::string& name) {
  if (m_sfxManager) {
    // Two gameplay scenes in a row can ask for the same track, which then goes on without a
    // restart.
    if (m_sfxManager->IsSoundPlaying(name)) return;
    if (!name.empty() && !m_sfxManager->IsBGMName(name))
      m_sfxManager->SetBGMName(std::span<const std::string>(&name, 1));
    // The old track is stopped by name, so m_currentBGM must still hold it here and is replaced
    // only at the end.
    m_sfxManager->StopAudioByName(m_currentBGM, false, 0.0f);
    m_sfxManager->PlaySound(name, -1, 0.0f, false, {});
  }
  // Taken even when the manager does not know the name or has no free player, so the next track
  // stops nothing.
  m_currentBGM = name;
}

void QuenfoldPtdSystem::PlayBGMByCustomBGMIndex(int indexCustomBGM) {
  if (m_customBGM.empty()) return;
  // The sign is tested before the cast, which would turn -1 into a huge index. With three tracks,
  // 0 to 2 pass and 3 is logged.
  if (indexCustomBGM < 0 || static_cast<size_t>(indexCustomBGM) >= m_customBGM.size()) {
    engine::Log::Error("QuenfoldPtdSystem: no custom music at index " + std::to_string(indexCustomBGM) +
                       " of " + std::to_string(m_customBGM.size()));
    return;
  }
  PlayBGM(m_customBGM[static_cast<size_t>(indexCustomBGM)]);
}

void QuenfoldPtdSystem::CheckSystemBGM(int sceneIndex) {
  // With custom music the scenes choose their tracks themselves.
  if (!m_customBGM.empty()) return;
  if (!m_isUsingOneBGM) {
    const bool isMenu = sceneIndex == 0;
    // The other side's track is stopped by name whatever m_currentBGM holds, and even if PlayBGM
    // returns early. Going from scene 0 to scene 2 stops m_bgmMenu and starts m_bgmGame.
    if (m_sfxManager) m_sfxManager->StopAudioByName(isMenu ? m_bgmGame : m_bgmMenu, false, 0.0f);
    PlayBGM(isMenu ? m_bgmMenu : m_bgmGame);
    return;
  }
  // In this mode m_bgmMenu serves every scene, so a scene change starts it only when it is not
  // already playing.
  if (m_sfxManager && m_sfxManager->IsSoundPlaying(m_bgmMenu)) return;
  PlayBGM(m_bgmMenu);
}

}  // namespace quenfold::pretend
