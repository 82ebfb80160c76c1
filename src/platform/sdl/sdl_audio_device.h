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
  bool isOpen() const { return open_; }
  int channelCount() const { return static_cast<int>(voices_.size()); }

  engine::ClipHandle LoadClip(const std::string& filePath) override;
  float ClipLength(engine::ClipHandle clip) const override;
  engine::VoiceHandle Play(engine::ClipHandle clip, float volume, bool loop) override;
  void Stop(engine::VoiceHandle voice) override;
  void SetVolume(engine::VoiceHandle voice, float volume) override;
  bool IsPlaying(engine::VoiceHandle voice) const override;
  void Advance(float) override {}  // the mixer plays in real time on its own thread

 private:
  struct Clip {
    Mix_Chunk* chunk = nullptr;
    float length = 0.0f;
  };
  int ChannelOf(engine::VoiceHandle voice) const;

  bool open_ = false;
  int frequency_ = 0;
  int bytesPerFrame_ = 0;
  std::vector<Clip> clips_;  // handle - 1
  std::unordered_map<std::string, engine::ClipHandle> byPath_;
  std::vector<engine::VoiceHandle> voices_;  // per channel: the voice it plays (or played last)
  int serial_ = 0;
};

}  // namespace platform::sdl
