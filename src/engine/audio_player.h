#pragma once
// A per-node audio player: one clip, play, stop, volume and playing state, on the backend's device.

#include <string>

#include "engine/backend.h"
#include "engine/behaviour.h"

namespace engine {

class AudioPlayer : public Behaviour {
  QF_BEHAVIOUR(AudioPlayer)

 public:
  ~AudioPlayer() override;
  void Reflect(Fields& f) override;

  // The clip by resource path ("audio/sfx/pop"); loaded on first use through the app's resources.
  void SetClip(std::string clipPath);
  const std::string& clip() const { return m_clip; }
  // Clip length in seconds (0 when there is no clip or no device).
  float ClipLength();

  void Play();
  void Stop();
  bool IsPlaying() const;
  float volume() const { return m_volume; }
  void SetVolume(float volume);  // clamped to [0, 1]
  bool loop() const { return m_loop; }
  void SetLoop(bool loop) { m_loop = loop; }

 protected:
  void Awake() override;
  void Start() override;  // plays when m_playOnAwake is set
  void OnDestroy() override { Stop(); }

 private:
  AudioDevice* Device() const;
  ClipHandle LoadedClip();

  std::string m_clip;
  float m_volume = 1.0f;
  bool m_loop = false;
  bool m_playOnAwake = false;
  ClipHandle m_handle = 0;
  std::string m_loadedPath;
  VoiceHandle m_voice = 0;
};

}  // namespace engine
