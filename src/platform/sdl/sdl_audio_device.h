#pragma once
// The audio device on SDL2_mixer: OGG and WAV clips decoded once into memory, played on mixer
// channels. A voice handle names one play of a clip on one channel, so a handle kept after its clip
// ended never controls the next sound that channel plays.

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backend.h"

struct Mix_Chunk;

namespace platform::sdl {

class SdlAudioDevice : public engine::AudioDevice {
 public:
  static constexpr int kChannels = 32;  // the game's player pool plus room for overlapping effects

  SdlAudioDevice() = default;
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  // Opens the audio output. False when there is none (no driver, the "dummy" driver, or the device
  // refuses); `why` says which. The caller then runs silent.
  bool Open(std::string& why);
  bool isOpen() const { return m_open; }
  int channelCount() const { return static_cast<int>(m_voices.size()); }

  engine::ClipHandle LoadClip(const std::string& filePath) override;
  float ClipLength(engine::ClipHandle clip) const override;
  engine::VoiceHandle Play(engine::ClipHandle clip, float volume, bool loop) override;
  void Stop(engine::VoiceHandle voice) override;
  void SetVolume(engine::VoiceHandle voice, float volume) override;
  bool IsPlaying(engine::VoiceHandle voice) const override;
  void Advance(float) override {}  // the mixer plays in real time on its own thread
  // Every channel stops where it is and goes on from there.
  void SetPaused(bool paused) override;

 private:
  struct Clip {
    Mix_Chunk* chunk = nullptr;
    float length = 0.0f;
  };
  int ChannelOf(engine::VoiceHandle voice) const;

  bool m_open = false;
  int m_frequency = 0;
  int m_bytesPerFrame = 0;
  std::vector<Clip> m_clips;  // handle - 1
  std::unordered_map<std::string, engine::ClipHandle> m_byPath;
  std::vector<engine::VoiceHandle> m_voices;  // per channel: the voice it plays (or played last)
  int m_serial = 0;
};

}  // namespace platform::sdl
