#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/backend.h"

namespace platform::headless {

// An audio device that plays nothing but keeps exact time: a voice plays from the moment it starts
// until its clip's length has passed on the device's clock, which moves only in Advance(dt). Looping
// voices play until stopped. Everything asked of it is recorded for tests.
class SimulatedAudioDevice : public engine::AudioDevice {
 public:
  struct PlayRecord {
    engine::VoiceHandle voice = 0;
    std::string clipPath;
    float volume = 0.0f;
    bool loop = false;
    double time = 0.0;  // the device clock when it started
  };

  engine::ClipHandle LoadClip(const std::string& filePath) override;
  float ClipLength(engine::ClipHandle clip) const override;
  engine::VoiceHandle Play(engine::ClipHandle clip, float volume, bool loop) override;
  void Stop(engine::VoiceHandle voice) override;
  void SetVolume(engine::VoiceHandle voice, float volume) override;
  bool IsPlaying(engine::VoiceHandle voice) const override;
  void Advance(float dt) override;
  // While paused the device clock stands still, so every voice keeps its place.
  void SetPaused(bool paused) override { m_paused = paused; }
  bool paused() const { return m_paused; }

  // --- queries for tests ---
  double Now() const { return m_now; }
  // The file a clip was loaded from (empty for an unknown handle).
  const std::string& ClipPath(engine::ClipHandle clip) const;
  // The last volume given to the voice, as given (-1 for an unknown voice).
  float VolumeOf(engine::VoiceHandle voice) const;
  bool IsLooping(engine::VoiceHandle voice) const;
  // Every Play call that produced a voice, in order.
  const std::vector<PlayRecord>& PlayLog() const { return m_plays; }
  size_t StopCount() const { return m_stops; }
  // Voices playing right now, and whether any of them plays the clip loaded from `filePath`.
  size_t PlayingCount() const;
  bool IsClipPlaying(std::string_view filePath) const;
  void ClearLog() { m_plays.clear(); }

 private:
  struct Clip {
    std::string path;
    double length = 0.0;
  };
  struct Voice {
    engine::ClipHandle clip = 0;
    float volume = 0.0f;
    bool loop = false;
    bool stopped = false;
    double start = 0.0;
  };
  const Voice* FindVoice(engine::VoiceHandle voice) const;
  bool Playing(const Voice& v) const;

  std::vector<Clip> m_clips;    // handle - 1
  std::vector<Voice> m_voices;  // handle - 1; handles are never reused, so a stale one stays stopped
  std::vector<int32_t> m_live;  // indices of voices that may still be playing (pruned in Advance)
  std::vector<PlayRecord> m_plays;
  size_t m_stops = 0;
  double m_now = 0.0;
  bool m_paused = false;
};

}  // namespace platform::headless
