#include "audio/bgm_manager.h"

#include "engine/node.h"

namespace vantrel {

void BgmManager::Reflect(engine::Fields& f) {
  f.Field("m_sourceSound", m_sourceSound);
  f.Field("m_bgms", m_bgms);
  f.Field("m_path", m_path);
}

float BgmManager::Volume() const {
  const CSound* player = m_sourceSound.get();
  return player ? player->Volume() : 0.0f;
}

void BgmManager::SetVolume(float volume) {
  if (CSound* player = m_sourceSound.get()) player->SetVolume(volume);
}

void BgmManager::InitAudioManager() {
  m_clipMap.clear();
  AudioClipExt::LoadFolder(app(), m_path, "BgmManager on " + node()->Path(), m_clipMap);
}

bool BgmManager::HasPlaylist() const {
  return m_bgmIndex >= 0 && static_cast<size_t>(m_bgmIndex) < m_bgms.size();
}

void BgmManager::OnChangeScene(int level) {
  if (level < 0 || static_cast<size_t>(level) >= m_bgms.size() || level == m_bgmIndex) return;
  m_isMute = false;
  m_bgmIndex = level;
  m_bgmCount = 0;
  const auto& tracks = m_bgms[static_cast<size_t>(level)].m_bgmLevels;
  if (!tracks.empty()) Play(tracks.front());
}

void BgmManager::Play(const BgmLevelData& bgmData) {
  CSound* player = m_sourceSound.get();
  if (!player || !AudioClipExt::Find(m_clipMap, bgmData.m_name)) return;
  if (player->IsPlaying() && player->Volume() > 0.0f) {
    m_nextTrack = bgmData;
    m_hasNextTrack = true;
    player->StopFadeSound(kChangeFadeSpeed, [this] { StartTrack(m_nextTrack); });
    return;
  }
  StartTrack(bgmData);
}

void BgmManager::StartTrack(const BgmLevelData& bgmData) {
  CSound* player = m_sourceSound.get();
  const AudioClip* clip = AudioClipExt::Find(m_clipMap, bgmData.m_name);
  // Cleared only after the lookups: `bgmData` may be m_nextTrack itself.
  m_hasNextTrack = false;
  if (!player || !clip) return;
  // The track's fade speed is the rate of its fade-in; the track starts without a delay.
  const float fadeSpeed = bgmData.m_fadeSpeed > 0.0f ? bgmData.m_fadeSpeed : 1.0f;
  player->PlaySound(clip, bgmData.m_loopCount, bgmData.m_isFadeOnStart, 0.0f, fadeSpeed);
}

void BgmManager::UpdateAudio(float dt) {
  if (!HasPlaylist()) return;
  CSound* player = m_sourceSound.get();
  if (!player) return;
  if (!player->IsFree() || m_isMute) {
    player->UpdateSound(dt);
    return;
  }
  // The track has ended and the player has freed itself: the next track, or the one that was waiting
  // for a fade-out the old music did not finish.
  if (m_hasNextTrack) {
    player->node()->SetActive(true);
    Play(m_nextTrack);
    return;
  }
  const auto& tracks = m_bgms[static_cast<size_t>(m_bgmIndex)].m_bgmLevels;
  if (tracks.empty()) return;
  ++m_bgmCount;
  if (m_bgmCount < 0 || static_cast<size_t>(m_bgmCount) >= tracks.size()) m_bgmCount = 0;
  player->node()->SetActive(true);
  Play(tracks[static_cast<size_t>(m_bgmCount)]);
}

void BgmManager::Fade(AudioFadeType fadeType, float fadeSpeed) {
  if (CSound* player = m_sourceSound.get()) player->FadeSound(fadeType, fadeSpeed);
}

void BgmManager::Stop() {
  m_isMute = true;
  m_hasNextTrack = false;
  if (CSound* player = m_sourceSound.get()) player->ResetSound();
}

}  // namespace vantrel
