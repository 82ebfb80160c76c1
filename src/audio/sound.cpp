#include "audio/sound.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio_player.h"
#include "engine/log.h"
#include "engine/node.h"
#include "foundation/math_extensions.h"

namespace vantrel {

namespace {
float ClampVolume(float v) {
  if (std::isnan(v)) return 0.0f;
  return std::clamp(v, 0.0f, 1.0f);
}

const std::string& NoName() {
  static const std::string kNone;
  return kNone;
}
}  // namespace

engine::AudioPlayer* CSound::Player() const {
  if (m_player) return m_player;
  m_player = node()->GetBehaviour<engine::AudioPlayer>();
  if (!m_player) {
    engine::Log::Warning("CSound on " + node()->Path() + " has no AudioPlayer on its node: one is added");
    m_player = node()->AddBehaviour<engine::AudioPlayer>();
  }
  // The authored volume of the player is the volume fade-ins rise to until it is set.
  m_maxVolume = m_player->volume();
  return m_player;
}

bool CSound::IsFree() const {
  return !node()->activeSelf();
}

void CSound::RunOnce(AudioCallback& callback) {
  if (!callback) return;
  // Taken out first: the callback may start a new sound here, which stores new callbacks.
  AudioCallback run = std::move(callback);
  callback = nullptr;
  run();
}

void CSound::PlaySound(const AudioClip* clip, int32_t loopCount, bool isFadeInOnPlay, float delay,
                       float fadeSpeed, AudioCallback onStopCallback) {
  ++m_startCount;
  engine::AudioPlayer* player = Player();
  player->Stop();
  m_clip = clip;
  // The engine player keeps its clip across resets, so replaying the same clip on this player
  // reuses it without building a new path string.
  if (clip && player->clip() != clip->path) player->SetClip(clip->path);
  m_delayTimer.emplace(delay);
  m_loopCount = loopCount;
  m_fadeSpeed = fadeSpeed;
  m_isFadeInOnPlay = isFadeInOnPlay;
  m_fadeState = AudioFadeType::NONE;
  m_onDoneFadeOutCallback = nullptr;
  player->SetVolume(m_maxVolume);
  SetFadeInOnPlay();
  if (onStopCallback) m_onStopCallback = std::move(onStopCallback);
  node()->SetActive(true);
}

void CSound::UpdateSound(float dt) {
  engine::AudioPlayer* player = Player();

  // 1. The start delay; the call that passes it goes on at once.
  if (m_delayTimer) {
    if (m_delayTimer->UpdateTimer(dt)) return;
    m_delayTimer.reset();
  }

  // 2. The fade. The engine player keeps the volume within [0, 1].
  const uint32_t startCount = m_startCount;
  const float volume = player->volume();
  switch (m_fadeState) {
    case AudioFadeType::IN:
      if (volume < m_maxVolume && !MathExtensions::Approximately(volume, m_maxVolume))
        player->SetVolume(std::min(volume + m_fadeSpeed * dt, m_maxVolume));  // never past the set volume
      else
        m_fadeState = AudioFadeType::NONE;
      break;
    case AudioFadeType::OUT:
      if (volume > 0.0f) {
        player->SetVolume(volume - m_fadeSpeed * dt);
      } else {
        m_fadeState = AudioFadeType::NONE;
        RunOnce(m_onDoneFadeOutCallback);
        if (m_startCount != startCount) return;
      }
      break;
    case AudioFadeType::NONE:
      break;
  }

  // 3. Still sounding.
  if (player->IsPlaying()) return;

  // 4. Not started yet, or ended.
  if (m_loopCount > 0) {
    --m_loopCount;
    ReplaySound();
  } else if (m_loopCount == 0) {
    RunOnce(m_onStopCallback);
    if (m_startCount == startCount) ResetSound();
  } else if (m_fadeState != AudioFadeType::OUT) {
    ReplaySound();
  }
}

void CSound::ResetSound() {
  engine::AudioPlayer* player = Player();
  player->Stop();
  m_clip = nullptr;
  m_delayTimer.reset();
  m_isFadeInOnPlay = false;
  player->SetVolume(m_maxVolume);
  m_loopCount = 0;
  m_fadeState = AudioFadeType::NONE;
  m_onDoneFadeOutCallback = nullptr;
  m_onStopCallback = nullptr;
  node()->SetActive(false);
}

void CSound::StopFadeSound(float fadeSpeed, AudioCallback onFadeOutCallback) {
  FadeSound(AudioFadeType::OUT, fadeSpeed);
  m_onDoneFadeOutCallback = std::move(onFadeOutCallback);
}

void CSound::FadeSound(AudioFadeType fadeType, float fadeSpeed) {
  m_fadeState = fadeType;
  m_fadeSpeed = fadeSpeed;
}

float CSound::Volume() const {
  return Player()->volume();
}

void CSound::SetVolume(float volume) {
  engine::AudioPlayer* player = Player();
  m_maxVolume = ClampVolume(volume);
  player->SetVolume(m_maxVolume);
}

bool CSound::IsPlaying() const {
  return Player()->IsPlaying();
}

const std::string& CSound::GetAudioName() const {
  return m_clip ? m_clip->name : NoName();
}

void CSound::ReplaySound() {
  // The fade-in start comes first so that the voice starts silent.
  SetFadeInOnPlay();
  if (m_clip) Player()->Play();
}

void CSound::SetFadeInOnPlay() {
  if (!m_isFadeInOnPlay) return;
  Player()->SetVolume(0.0f);
  m_fadeState = AudioFadeType::IN;
}

}  // namespace vantrel
