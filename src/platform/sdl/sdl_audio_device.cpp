/*
 * Plays sound clips through SDL_mixer and hands out integer handles for clips and voices. Open
 * must succeed first; until then LoadClip and Play return 0. LoadClip turns a path into a clip
 * handle, and Play puts that clip on a free channel and records the new voice in m_voices. Stop,
 * SetVolume and IsPlaying go through ChannelOf, which checks a handle against that record before a
 * channel is touched.
 */
#include "platform/sdl/sdl_audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/log.h"

namespace platform::sdl {

namespace {
constexpr int kChannelBits = 8;  // voice = serial << 8 | channel
// Eight bits number channels 0 to 255, so kChannels has to stay within 256.
constexpr int kChannelMask = (1 << kChannelBits) - 1;

// Maps 0..1 onto the mixer's 0..128, so 0.5 becomes 64. The clamp matters below zero too, where
// Mix_Volume would only query the volume.
int MixVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

// Undoes Open in reverse, with playback halted before the chunks it reads are freed. A device that
// never opened holds nothing, because a failed Open has already undone its own steps.
SdlAudioDevice::~SdlAudioDevice() {
  if (!m_open) return;
  Mix_HaltChannel(-1);
  for (Clip& c : m_clips)
    if (c.chunk) Mix_FreeChunk(c.chunk);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioDevice::Open(std::string& why) {
  if (m_open) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    why = std::string("no audio driver: ") + SDL_GetError();
    return false;
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  // The dummy driver accepts everything and plays nothing: treat it as what it is.
  if (!driver || std::strcmp(driver, "dummy") == 0) {
    why = "the audio driver is \"dummy\"";
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    why = std::string("cannot open the audio device: ") + Mix_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Uint16 format = 0;
  int channels = 0;
  // The device may settle on another format than the one requested, and clip lengths are computed
  // from what it really uses. 16-bit stereo gives 16 / 8 * 2 = 4 bytes per frame.
  Mix_QuerySpec(&m_frequency, &format, &channels);
  m_bytesPerFrame = (SDL_AUDIO_BITSIZE(format) / 8) * channels;
  const int allocated = Mix_AllocateChannels(kChannels);
  // Sized by what the mixer granted; 0 marks a channel without a voice.
  m_voices.assign(static_cast<size_t>(allocated), 0);
  m_open = true;
  engine::Log::Info(std::string("audio: ") + driver + " at " + std::to_string(m_frequency) + " Hz, " +
                    std::to_string(allocated) + " channels");
  return true;
}

// Each path is decoded once and later calls return the same handle. Failures are not remembered,
// so the next call tries again.
engine::ClipHandle SdlAudioDevice::LoadClip(const std::string& filePath) {
  if (!m_open) return 0;
  if (auto it = m_byPath.find(filePath); it != m_byPath.end()) return it->second;
  // Mix_LoadWAV_RW reads any format the mixer knows (WAV, OGG Vorbis) by its content. The file is
  // opened and closed here: given the file to close, SDL_mixer leaks it when the content is not
  // a sound it knows.
  SDL_RWops* rw = SDL_RWFromFile(filePath.c_str(), "rb");
  Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 0) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!chunk) {
    engine::Log::Error("audio: cannot load " + filePath + ": " + (rw ? Mix_GetError() : SDL_GetError()));
    return 0;
  }
  Clip clip;
  clip.chunk = chunk;
  // Bytes to seconds: 352800 bytes at 4 per frame and 44100 Hz last 2 s. Without a known format
  // the length stays 0.
  if (m_frequency > 0 && m_bytesPerFrame > 0)
    clip.length = static_cast<float>(static_cast<double>(chunk->alen) / m_bytesPerFrame / m_frequency);
  m_clips.push_back(clip);
  // The handle is the index plus one, which leaves 0 free to mean failure.
  const auto handle = static_cast<engine::ClipHandle>(m_clips.size());
  m_byPath.emplace(filePath, handle);
  return handle;
}

float SdlAudioDevice::ClipLength(engine::ClipHandle clip) const {
  if (clip <= 0 || static_cast<size_t>(clip) > m_clips.size()) return 0.0f;
  return m_clips[static_cast<size_t>(clip) - 1].length;
}

// The low bits give the channel, and the whole handle must still match its record. Voice 773 is
// serial 3 on channel 5; once that channel has started 1029 (serial 4), 773 yields -1.
int SdlAudioDevice::ChannelOf(engine::VoiceHandle voice) const {
  if (voice <= 0) return -1;
  const int channel = voice & kChannelMask;
  if (channel >= static_cast<int>(m_voices.size()) || m_voices[static_cast<size_t>(channel)] != voice)
    return -1;
  return channel;
}

engine::VoiceHandle SdlAudioDevice::Play(engine::ClipHandle clip, float volume, bool loop) {
  if (!m_open || clip <= 0 || static_cast<size_t>(clip) > m_clips.size()) return 0;
  // The channel is chosen first so its volume is set before the first sample plays.
  const int channel = Mix_GroupAvailable(-1);
  if (channel < 0 || channel >= static_cast<int>(m_voices.size())) {
    engine::Log::Warning("audio: all " + std::to_string(m_voices.size()) +
                         " channels busy; a sound was dropped");
    return 0;
  }
  Mix_Volume(channel, MixVolume(volume));
  if (Mix_PlayChannel(channel, m_clips[static_cast<size_t>(clip) - 1].chunk, loop ? -1 : 0) < 0) {
    engine::Log::Error(std::string("audio: cannot play: ") + Mix_GetError());
    return 0;
  }
  // 22 bits of serial and 8 of channel fill 30 bits. Serial 0 is skipped on wrapping, since on
  // channel 0 it would make the handle 0, which means no voice.
  m_serial = (m_serial + 1) & 0x3FFFFF;  // stays positive after the shift
  if (m_serial == 0) m_serial = 1;
  const engine::VoiceHandle voice = (m_serial << kChannelBits) | channel;
  m_voices[static_cast<size_t>(channel)] = voice;
  return voice;
}

void SdlAudioDevice::Stop(engine::VoiceHandle voice) {
  const int channel = ChannelOf(voice);
  if (channel < 0) return;
  Mix_HaltChannel(channel);
  // Makes the handle stale at once, so later calls with it do nothing.
  m_voices[static_cast<size_t>(channel)] = 0;
}

void SdlAudioDevice::SetVolume(engine::VoiceHandle voice, float volume) {
  const int channel = ChannelOf(voice);
  if (channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

// The record outlives the clip's end, so the mixer is asked as well. A paused channel still counts
// as playing.
bool SdlAudioDevice::IsPlaying(engine::VoiceHandle voice) const {
  const int channel = ChannelOf(voice);
  return channel >= 0 && Mix_Playing(channel) != 0;
}

void SdlAudioDevice::SetPaused(bool paused) {
  if (!m_open) return;
  if (paused)
    Mix_Pause(-1);
  else
    Mix_Resume(-1);
}

}  // namespace platform::sdl
