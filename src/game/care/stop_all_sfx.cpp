/*
 * Stops sound players when one authored event matches. InitComponent looks up the sound-effect
 * manager and the music player once, and StopAllSound works from those stored pointers.
 * ReactToEvent is the gate in front of it, and IsSpared answers for the authored name list.
 */
#include "game/care/stop_all_sfx.h"

#include <algorithm>

#include "audio/sfx_manager.h"
#include "audio/sound.h"
#include "core/vantrel_engine.h"
#include "pretend/components/i_bgm_player.h"
#include "pretend/components/sfx_manager_ext.h"

namespace quenfold {

using vantrel::pretend::PtdComponentActive;

void StopAllSfx::Reflect(engine::Fields& f) {
  PtdComponentActive::Reflect(f);
  f.Field("m_onStopAllSfx", m_onStopAllSfx);
  f.Field("m_isFiltered", m_isFiltered);
  f.Field("m_filteredSounds", m_filteredSounds);
}

void StopAllSfx::InitComponent(vantrel::ISceneStarter& sceneStarter,
                               vantrel::pretend::IGameController& gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  m_sfxManager = vantrel::pretend::SfxManagerExt::FromEngine();
  vantrel::VantrelEngine* gameEngine = vantrel::VantrelEngine::Instance();
  // With no engine instance this stays null, and StopAllSound then spares no music.
  m_musicPlayer = gameEngine ? gameEngine->GetSystem<vantrel::pretend::IBgmPlayer>() : nullptr;
}

bool StopAllSfx::ReactToEvent(const BaseSenderEv& ev, EventScope scope) {
  // A match returns true even when there is no manager and nothing could be stopped.
  if (!m_onStopAllSfx.Matches(ev, scope)) return false;
  StopAllSound();
  return true;
}

bool StopAllSfx::IsSpared(const std::string& soundName) const {
  // The comparison is exact, including upper and lower case.
  return std::find(m_filteredSounds.begin(), m_filteredSounds.end(), soundName) != m_filteredSounds.end();
}

void StopAllSfx::StopAllSound() {
  if (!m_sfxManager) return;
  // Without a music player there is no current music to spare.
  const std::string* music = m_musicPlayer ? &m_musicPlayer->GetCurrentBGM() : nullptr;
  for (const auto& source : m_sfxManager->Sources()) {
    vantrel::CSound* sound = source.get();
    // A free player holds nothing to stop.
    if (!sound || sound->IsFree()) continue;
    const std::string& name = sound->GetAudioName();
    // An empty music name means nothing to spare; without that check, players whose own name is
    // empty would be skipped.
    if (music && !music->empty() && name == *music) continue;
    if (m_isFiltered && IsSpared(name)) continue;
    sound->StopSoundImmediate();
  }
}

}  // namespace quenfold
