/*
 * Plays named clips on a fixed pool of CSound players, where an active node marks a player as
 * busy. A request looks up its clip, claims a free player, sets the volume that the music-name
 * list selects, starts the sound and records the frame. UpdateAudio then advances the players,
 * which free themselves when their plays run out. OnChangeScene compares the recorded frames with
 * the current one to choose which effects survive. InitAudioManager empties the music-name list,
 * so SetBGMName has to be called after it.
 */
#include "audio/sfx_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/app.h"
#include "engine/log.h"
#include "engine/node.h"

namespace vantrel {

namespace {
float ClampVolume(float v) {
  // NaN needs its own test because its comparisons are all false, so std::clamp would return it
  // unchanged.
  if (std::isnan(v)) return 0.0f;
  return std::clamp(v, 0.0f, 1.0f);
}
}  // namespace

void SfxManager::Reflect(engine::Fields& f) {
  f.Field("m_sources", m_sources);
  f.Field("m_path", m_path);
  f.Field("m_volume", m_volume);
  f.Field("m_BGMVolume", m_BGMVolume);
}

std::string SfxManager::Label() const {
  return "SfxManager on " + node()->Path();
}

long SfxManager::CurrentFrame() const {
  const engine::App* application = app();
  return application ? application->frameCount() : 0;
}

void SfxManager::InitAudioManager() {
  m_volume = ClampVolume(m_volume);
  m_BGMVolume = ClampVolume(m_BGMVolume);
  m_clipMap.clear();
  AudioClipExt::LoadFolder(app(), m_path, Label(), m_clipMap);
  if (m_sources.empty()) engine::Log::Warning(Label() + " has no sound players: every sound is dropped");
  for (const auto& source : m_sources)
    if (CSound* sound = source.get()) sound->node()->SetActive(false);
  // -1 marks a player for which no start has been recorded yet; the list runs parallel to
  // m_sources.
  m_startFrames.assign(m_sources.size(), -1);
  m_BGMNames.clear();
}

void SfxManager::OnChangeScene(int) {
  const long now = CurrentFrame();
  for (size_t i = 0; i < m_sources.size(); ++i) {
    CSound* sound = m_sources[i].get();
    if (!sound || sound->IsFree() || IsBGMName(sound->GetAudioName())) continue;
    // Both conditions are needed: a click started in frame 120 survives a change in frame 120, but
    // an endless loop from that same frame has a negative count and is reset.
    const bool oneShotOfThisFrame =
        i < m_startFrames.size() && m_startFrames[i] == now && sound->LoopCount() >= 0;
    if (!oneShotOfThisFrame) sound->ResetSound();
  }
}

void SfxManager::UpdateAudio(float dt) {
  for (const auto& source : m_sources)
    if (CSound* sound = source.get()) sound->UpdateSound(dt);
}

void SfxManager::PlaySound(std::string_view clipName, int32_t loopCount, float delay, bool isFade,
                           AudioCallback onStopCallback) {
  const AudioClip* clip = FindClip(clipName);
  if (!clip) return;
  // The clip lookup comes before this call because claiming a player activates its node; an
  // unknown name must not take one out of the pool.
  CSound* sound = GetAvailableSound();
  if (!sound) return;  // every player is busy: the sound is dropped
  // The volume is set before the start: CSound::PlaySound drops a fading sound to 0, and setting
  // the volume afterwards would cancel that silent start.
  sound->SetVolume(IsBGMName(clip->name) ? m_BGMVolume : m_volume);
  sound->PlaySound(clip, loopCount, isFade, delay, kFadeInSpeed, std::move(onStopCallback));
  for (size_t i = 0; i < m_sources.size() && i < m_startFrames.size(); ++i)
    if (m_sources[i].get() == sound) m_startFrames[i] = CurrentFrame();
}

void SfxManager::PlaySound(const SfxData& sfxData) {
  if (sfxData.m_sfxName.empty()) return;
  if (sfxData.m_shouldStop) {
    StopAudioByName(sfxData.m_sfxName, false, 1.0f);
    return;
  }
  if (sfxData.m_shouldUnique && IsSoundPlaying(sfxData.m_sfxName)) return;
  // Entries count extra plays while PlaySound counts total plays, so 0 becomes 1 and 2 becomes 3.
  // Negative counts stay endless as -1, and the largest int32_t is passed unchanged because adding
  // one would overflow.
  int32_t plays = -1;
  if (sfxData.m_loopCount >= 0)
    plays = sfxData.m_loopCount == std::numeric_limits<int32_t>::max() ? sfxData.m_loopCount
                                                                       : sfxData.m_loopCount + 1;
  PlaySound(sfxData.m_sfxName, plays, sfxData.m_delay, sfxData.m_isFadeOnPlay, {});
}

void SfxManager::PlaySound(std::span<const SfxData> sfxData) {
  for (const SfxData& entry : sfxData) PlaySound(entry);
}

void SfxManager::StopAudioByName(std::string_view clipName, bool isFade, float delay) {
  if (clipName.empty()) return;  // a free player holds no name, and there is nothing to stop
  for (const auto& source : m_sources) {
    CSound* sound = source.get();
    if (!sound || sound->GetAudioName() != clipName) continue;
    // ResetSound clears the very callback that calls it. That works because CSound moves the
    // callback out of its member before running it.
    if (isFade && delay > 0.0f)
      sound->StopFadeSound(delay, [sound] { sound->ResetSound(); });
    else
      sound->ResetSound();
  }
}

bool SfxManager::IsSoundPlaying(std::string_view clipName) const {
  for (const auto& source : m_sources) {
    const CSound* sound = source.get();
    if (sound && sound->GetAudioName() == clipName && sound->IsPlaying()) return true;
  }
  return false;
}

void SfxManager::StopAllAudio() {
  for (const auto& source : m_sources)
    if (CSound* sound = source.get()) sound->ResetSound();
}

CSound* SfxManager::GetAvailableSound() {
  for (const auto& source : m_sources) {
    CSound* sound = source.get();
    if (sound && sound->IsFree()) {
      sound->node()->SetActive(true);
      return sound;
    }
  }
  return nullptr;
}

// Adding names does not touch sounds already playing; their volume follows the new grouping at the
// next SetVolume or SetBGMVolume call.
void SfxManager::SetBGMName(std::string_view menuBGM, std::string_view gameBGM) {
  m_BGMNames.emplace_back(menuBGM);
  m_BGMNames.emplace_back(gameBGM);
}

void SfxManager::SetBGMName(std::span<const std::string> bgmNames) {
  m_BGMNames.insert(m_BGMNames.end(), bgmNames.begin(), bgmNames.end());
}

bool SfxManager::IsBGMName(std::string_view clipName) const {
  // A player without a clip is an effect even when an empty name was added to the list.
  if (clipName.empty()) return false;
  return std::find(m_BGMNames.begin(), m_BGMNames.end(), clipName) != m_BGMNames.end();
}

void SfxManager::SetVolume(float volume) {
  m_volume = ClampVolume(volume);
  for (const auto& source : m_sources) {
    CSound* sound = source.get();
    if (sound && !IsBGMName(sound->GetAudioName())) sound->SetVolume(m_volume);
  }
}

void SfxManager::SetBGMVolume(float volume) {
  m_BGMVolume = ClampVolume(volume);
  for (const auto& source : m_sources) {
    CSound* sound = source.get();
    if (sound && IsBGMName(sound->GetAudioName())) sound->SetVolume(m_BGMVolume);
  }
}

}  // namespace vantrel
