#pragma once
// The role of the managers the audio system drives: found on the audio system's node and below,
// initialised when the system is, told about scene loads and advanced every frame.

namespace vantrel {

class IAudioManager {
 public:
  virtual ~IAudioManager() = default;

  virtual float Volume() const = 0;
  virtual void SetVolume(float volume) = 0;
  virtual void InitAudioManager() = 0;
  virtual void OnChangeScene(int idx) = 0;
  virtual void UpdateAudio(float dt) = 0;
};

}  // namespace vantrel
