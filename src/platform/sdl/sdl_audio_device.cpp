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
constexpr int kChannelMask = (1 << kChannelBits) - 1;

int MixVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

SdlAudioDevice::~SdlAudioDevice() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  for (Clip& c : clips_)
    if (c.chunk) Mix_FreeChunk(c.chunk);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioDevice::Open(std::string& why) {
  if (open_) return true;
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
  Mix_QuerySpec(&frequency_, &format, &channels);
  bytesPerFrame_ = (SDL_AUDIO_BITSIZE(format) / 8) * channels;
  const int allocated = Mix_AllocateChannels(kChannels);
  voices_.assign(static_cast<size_t>(allocated), 0);
  open_ = true;
  engine::Log::Info(std::string("audio: ") + driver + " at " + std::to_string(frequency_) + " Hz, " +
                    std::to_string(allocated) + " channels");
  return true;
}

engine::ClipHandle SdlAudioDevice::LoadClip(const std::string& filePath) {
  if (!open_) return 0;
  if (auto it = byPath_.find(filePath); it != byPath_.end()) return it->second;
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
  if (frequency_ > 0 && bytesPerFrame_ > 0)
    clip.length = static_cast<float>(static_cast<double>(chunk->alen) / bytesPerFrame_ / frequency_);
  clips_.push_back(clip);
  const auto handle = static_cast<engine::ClipHandle>(clips_.size());
  byPath_.emplace(filePath, handle);
  return handle;
}

float SdlAudioDevice::ClipLength(engine::ClipHandle clip) const {
  if (clip <= 0 || static_cast<size_t>(clip) > clips_.size()) return 0.0f;
  return clips_[static_cast<size_t>(clip) - 1].length;
}

int SdlAudioDevice::ChannelOf(engine::VoiceHandle voice) const {
  if (voice <= 0) return -1;
  const int channel = voice & kChannelMask;
  if (channel >= static_cast<int>(voices_.size()) || voices_[static_cast<size_t>(channel)] != voice)
    return -1;
  return channel;
}

engine::VoiceHandle SdlAudioDevice::Play(engine::ClipHandle clip, float volume, bool loop) {
  if (!open_ || clip <= 0 || static_cast<size_t>(clip) > clips_.size()) return 0;
  // The channel is chosen first so its volume is set before the first sample plays.
  const int channel = Mix_GroupAvailable(-1);
  if (channel < 0 || channel >= static_cast<int>(voices_.size())) {
    engine::Log::Warning("audio: all " + std::to_string(voices_.size()) +
                         " channels busy; a sound was dropped");
    return 0;
  }
  Mix_Volume(channel, MixVolume(volume));
  if (Mix_PlayChannel(channel, clips_[static_cast<size_t>(clip) - 1].chunk, loop ? -1 : 0) < 0) {
    engine::Log::Error(std::string("audio: cannot play: ") + Mix_GetError());
    return 0;
  }
  serial_ = (serial_ + 1) & 0x3FFFFF;  // stays positive after the shift
  if (serial_ == 0) serial_ = 1;
  const engine::VoiceHandle voice = (serial_ << kChannelBits) | channel;
  voices_[static_cast<size_t>(channel)] = voice;
  return voice;
}

void SdlAudioDevice::Stop(engine::VoiceHandle voice) {
  const int channel = ChannelOf(voice);
  if (channel < 0) return;
  Mix_HaltChannel(channel);
  voices_[static_cast<size_t>(channel)] = 0;
}

void SdlAudioDevice::SetVolume(engine::VoiceHandle voice, float volume) {
  const int channel = ChannelOf(voice);
  if (channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

bool SdlAudioDevice::IsPlaying(engine::VoiceHandle voice) const {
  const int channel = ChannelOf(voice);
  return channel >= 0 && Mix_Playing(channel) != 0;
}

}  // namespace platform::sdl
