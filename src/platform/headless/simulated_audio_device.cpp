/*
 * Does the bookkeeping of an audio device without making sound: whether a voice plays is worked
 * out from its start time, its clip's length and the clock m_now. LoadClip gives the handle that
 * Play turns into a voice, and Advance moves the clock and prunes m_live, the list the counting
 * queries walk. Handles are an index plus one into m_clips and m_voices, with 0 for none, so
 * entries must not be removed or reordered.
 */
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
  // A path loaded before gets its first handle again, without reading the file a second time.
  for (size_t i = 0; i < m_clips.size(); ++i)
    if (m_clips[i].path == filePath) return static_cast<engine::ClipHandle>(i + 1);
  std::string error;
  const double length = ReadClipLength(filePath, error);
  // Written as a negation so that a NaN length is refused along with a negative one. A failure is
  // not remembered, so the next call tries the file again.
  if (!(length >= 0.0)) {
    engine::Log::Warning("audio: cannot load clip " + filePath + ": " + error);
    return 0;
  }
  m_clips.push_back({filePath, length});
  return static_cast<engine::ClipHandle>(m_clips.size());
}

float SimulatedAudioDevice::ClipLength(engine::ClipHandle clip) const {
  if (clip <= 0 || static_cast<size_t>(clip) > m_clips.size()) return 0.0f;
  return static_cast<float>(m_clips[static_cast<size_t>(clip) - 1].length);
}

const std::string& SimulatedAudioDevice::ClipPath(engine::ClipHandle clip) const {
  static const std::string kNone;
  if (clip <= 0 || static_cast<size_t>(clip) > m_clips.size()) return kNone;
  return m_clips[static_cast<size_t>(clip) - 1].path;
}

engine::VoiceHandle SimulatedAudioDevice::Play(engine::ClipHandle clip, float volume, bool loop) {
  if (clip <= 0 || static_cast<size_t>(clip) > m_clips.size()) return 0;
  m_voices.push_back({clip, volume, loop, false, m_now});
  const auto handle = static_cast<engine::VoiceHandle>(m_voices.size());
  // m_live holds indices, not handles, hence the minus one.
  m_live.push_back(handle - 1);
  m_plays.push_back({handle, m_clips[static_cast<size_t>(clip) - 1].path, volume, loop, m_now});
  return handle;
}

const SimulatedAudioDevice::Voice* SimulatedAudioDevice::FindVoice(engine::VoiceHandle voice) const {
  if (voice <= 0 || static_cast<size_t>(voice) > m_voices.size()) return nullptr;
  return &m_voices[static_cast<size_t>(voice) - 1];
}

bool SimulatedAudioDevice::Playing(const Voice& v) const {
  if (v.stopped) return false;
  if (v.loop) return true;
  // A 0.5 s clip started at 2.0 ends once m_now - 2.0 reaches 0.499999, so a sum slightly short of
  // 2.5 still ends it. A clip of length 0 never counts as playing.
  return m_now - v.start < m_clips[static_cast<size_t>(v.clip) - 1].length - kTimeEpsilon;
}

void SimulatedAudioDevice::Stop(engine::VoiceHandle voice) {
  if (const Voice* v = FindVoice(voice)) {
    // Counts the first Stop of a voice, even if its clip had already run out, because running out
    // does not set the flag.
    if (!v->stopped) ++m_stops;
    m_voices[static_cast<size_t>(voice) - 1].stopped = true;
  }
}

void SimulatedAudioDevice::SetVolume(engine::VoiceHandle voice, float volume) {
  if (FindVoice(voice)) m_voices[static_cast<size_t>(voice) - 1].volume = volume;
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

// The clock never runs backwards and a stop is not undone, so a voice dropped from m_live cannot
// be needed there again. Pruning happens while paused too, which clears out stopped voices.
void SimulatedAudioDevice::Advance(float dt) {
  if (dt > 0.0f && !m_paused) m_now += dt;
  // Drop voices that have ended, so the live list stays as short as what is sounding.
  m_live.erase(std::remove_if(m_live.begin(), m_live.end(),
                              [this](int32_t i) { return !Playing(m_voices[static_cast<size_t>(i)]); }),
               m_live.end());
}

// Checks each voice again, as m_live may hold some stopped since the last Advance.
size_t SimulatedAudioDevice::PlayingCount() const {
  return static_cast<size_t>(std::count_if(
      m_live.begin(), m_live.end(), [this](int32_t i) { return Playing(m_voices[static_cast<size_t>(i)]); }));
}

bool SimulatedAudioDevice::IsClipPlaying(std::string_view filePath) const {
  for (int32_t i : m_live) {
    const Voice& v = m_voices[static_cast<size_t>(i)];
    if (Playing(v) && m_clips[static_cast<size_t>(v.clip) - 1].path == filePath) return true;
  }
  return false;
}

}  // namespace platform::headless
