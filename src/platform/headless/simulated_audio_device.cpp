#include "platform/headless/simulated_audio_device.h"

#include <algorithm>

#include "engine/log.h"
#include "platform/headless/clip_length.h"

namespace platform::headless {

namespace {
// Elapsed-time comparisons tolerate the rounding of summed float frame times, so a 0.5 s clip ends
// after exactly 30 frames of 1/60 s.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

engine::ClipHandle SimulatedAudioDevice::LoadClip(const std::string& filePath) {
  for (size_t i = 0; i < clips_.size(); ++i)
    if (clips_[i].path == filePath) return static_cast<engine::ClipHandle>(i + 1);
  std::string error;
  const double length = ReadClipLength(filePath, error);
  if (!(length >= 0.0)) {
    engine::Log::Warning("audio: cannot load clip " + filePath + ": " + error);
    return 0;
  }
  clips_.push_back({filePath, length});
  return static_cast<engine::ClipHandle>(clips_.size());
}

float SimulatedAudioDevice::ClipLength(engine::ClipHandle clip) const {
  if (clip <= 0 || static_cast<size_t>(clip) > clips_.size()) return 0.0f;
  return static_cast<float>(clips_[static_cast<size_t>(clip) - 1].length);
}

const std::string& SimulatedAudioDevice::ClipPath(engine::ClipHandle clip) const {
  static const std::string kNone;
  if (clip <= 0 || static_cast<size_t>(clip) > clips_.size()) return kNone;
  return clips_[static_cast<size_t>(clip) - 1].path;
}

engine::VoiceHandle SimulatedAudioDevice::Play(engine::ClipHandle clip, float volume, bool loop) {
  if (clip <= 0 || static_cast<size_t>(clip) > clips_.size()) return 0;
  voices_.push_back({clip, volume, loop, false, now_});
  const auto handle = static_cast<engine::VoiceHandle>(voices_.size());
  live_.push_back(handle - 1);
  plays_.push_back({handle, clips_[static_cast<size_t>(clip) - 1].path, volume, loop, now_});
  return handle;
}

const SimulatedAudioDevice::Voice* SimulatedAudioDevice::FindVoice(engine::VoiceHandle voice) const {
  if (voice <= 0 || static_cast<size_t>(voice) > voices_.size()) return nullptr;
  return &voices_[static_cast<size_t>(voice) - 1];
}

bool SimulatedAudioDevice::Playing(const Voice& v) const {
  if (v.stopped) return false;
  if (v.loop) return true;
  return now_ - v.start < clips_[static_cast<size_t>(v.clip) - 1].length - kTimeEpsilon;
}

void SimulatedAudioDevice::Stop(engine::VoiceHandle voice) {
  if (const Voice* v = FindVoice(voice)) {
    if (!v->stopped) ++stops_;
    voices_[static_cast<size_t>(voice) - 1].stopped = true;
  }
}

void SimulatedAudioDevice::SetVolume(engine::VoiceHandle voice, float volume) {
  if (FindVoice(voice)) voices_[static_cast<size_t>(voice) - 1].volume = volume;
}

bool SimulatedAudioDevice::IsPlaying(engine::VoiceHandle voice) const {
  const Voice* v = FindVoice(voice);
  return v && Playing(*v);
}

float SimulatedAudioDevice::VolumeOf(engine::VoiceHandle voice) const {
  const Voice* v = FindVoice(voice);
  return v ? v->volume : -1.0f;
}

bool SimulatedAudioDevice::IsLooping(engine::VoiceHandle voice) const {
  const Voice* v = FindVoice(voice);
  return v && v->loop;
}

void SimulatedAudioDevice::Advance(float dt) {
  if (dt > 0.0f) now_ += dt;
  // Drop voices that have ended, so the live list stays as short as what is sounding.
  live_.erase(std::remove_if(live_.begin(), live_.end(),
                             [this](int32_t i) { return !Playing(voices_[static_cast<size_t>(i)]); }),
              live_.end());
}

size_t SimulatedAudioDevice::PlayingCount() const {
  return static_cast<size_t>(std::count_if(
      live_.begin(), live_.end(), [this](int32_t i) { return Playing(voices_[static_cast<size_t>(i)]); }));
}

bool SimulatedAudioDevice::IsClipPlaying(std::string_view filePath) const {
  for (int32_t i : live_) {
    const Voice& v = voices_[static_cast<size_t>(i)];
    if (Playing(v) && clips_[static_cast<size_t>(v.clip) - 1].path == filePath) return true;
  }
  return false;
}

}  // namespace platform::headless
