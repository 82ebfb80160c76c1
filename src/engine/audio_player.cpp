#include "engine/audio_player.h"

#include <cmath>

#include "engine/app.h"
#include "engine/log.h"
#include "engine/node.h"

namespace engine {

namespace {
float ClampVolume(float v) {
  if (std::isnan(v)) return 0.0f;
  return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

// The application that owns the player's world, else the process's engine instance (a player on a
// bare test world still plays through the live app's device).
App* AppOf(const Behaviour& b) {
  return b.app() ? b.app() : App::Instance();
}
}  // namespace

AudioPlayer::~AudioPlayer() {
  // A player removed without OnDestroy (a world cleared under it) still silences its voice.
  Stop();
}

void AudioPlayer::Reflect(Fields& f) {
  f.Field("m_clip", m_clip);
  f.Field("m_volume", m_volume);
  f.Field("m_loop", m_loop);
  f.Field("m_playOnAwake", m_playOnAwake);
  f.Method("Play", this, &AudioPlayer::Play);
  f.Method("Stop", this, &AudioPlayer::Stop);
}

void AudioPlayer::Awake() {
  m_volume = ClampVolume(m_volume);
}

void AudioPlayer::Start() {
  if (m_playOnAwake) Play();
}

AudioDevice* AudioPlayer::Device() const {
  App* a = AppOf(*this);
  return a ? a->audio() : nullptr;
}

ClipHandle AudioPlayer::LoadedClip() {
  if (m_clip.empty()) return 0;
  if (m_loadedPath == m_clip) return m_handle;
  App* a = AppOf(*this);
  AudioDevice* device = a ? a->audio() : nullptr;
  // Without a device nothing is remembered, so the clip loads once one exists.
  if (!device) return 0;
  m_loadedPath = m_clip;
  m_handle = 0;
  const auto file = a->resources().FilePath(m_clip);
  if (!file) {
    Log::Warning("AudioPlayer" + (node() ? " on " + node()->Path() : std::string()) + ": no audio clip '" +
                 m_clip + "'");
    return 0;
  }
  // A failed load is logged by the device and remembered here, so it is not retried every play.
  m_handle = device->LoadClip(*file);
  return m_handle;
}

void AudioPlayer::SetClip(std::string clipPath) {
  if (clipPath == m_clip) return;
  Stop();  // a voice belongs to the clip it was started with
  m_clip = std::move(clipPath);
}

float AudioPlayer::ClipLength() {
  AudioDevice* device = Device();
  const ClipHandle clip = LoadedClip();
  return device && clip ? device->ClipLength(clip) : 0.0f;
}

void AudioPlayer::Play() {
  AudioDevice* device = Device();
  if (!device) return;
  Stop();  // playing again starts the clip from its beginning
  const ClipHandle clip = LoadedClip();
  if (!clip) return;
  m_volume = ClampVolume(m_volume);
  m_voice = device->Play(clip, m_volume, m_loop);
}

void AudioPlayer::Stop() {
  if (!m_voice) return;
  if (AudioDevice* device = Device()) device->Stop(m_voice);
  m_voice = 0;
}

bool AudioPlayer::IsPlaying() const {
  if (!m_voice) return false;
  AudioDevice* device = Device();
  return device && device->IsPlaying(m_voice);
}

void AudioPlayer::SetVolume(float volume) {
  m_volume = ClampVolume(volume);
  if (!m_voice) return;
  if (AudioDevice* device = Device()) device->SetVolume(m_voice, m_volume);
}

}  // namespace engine
