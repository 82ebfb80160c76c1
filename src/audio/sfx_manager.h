#pragma once
// The sound-effect manager: a fixed pool of sound players (authored, in priority order) that plays
// named clips from one resource folder with play counts, delays, fades and stop callbacks. It keeps
// two volumes, one for effects and one for music, and tells music from effects by clip name: the
// names in its music-name list are music. Every other part of the game plays sounds through
// PlaySound. A request for an unknown clip, or while every player is busy, is dropped silently.
//
// Effects belong to the scene that started them: after a scene change every effect still sounding
// or waiting is stopped (a held shower's endless loop would otherwise go on in the next scene and
// keep its player), except a one-shot started in the very frame of the change, which is how the
// click of the button that left the scene is still heard. Music is left to its own rules.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "audio/audio_clip.h"
#include "audio/audio_manager.h"
#include "audio/sfx_data.h"
#include "audio/sound.h"
#include "engine/behaviour.h"
#include "engine/fields.h"

namespace vantrel {

class SfxManager : public engine::Behaviour, public IAudioManager {
  QF_BEHAVIOUR(SfxManager)

 public:
  // The fade-in rate of PlaySound, in volume units per second.
  static constexpr float kFadeInSpeed = 0.5f;

  void Reflect(engine::Fields& f) override;

  // --- IAudioManager ---
  // The effects volume. Setting it applies it to every player whose clip is not music (players
  // holding no clip count as effects).
  float Volume() const override { return m_volume; }
  void SetVolume(float volume) override;
  // Loads the clips of m_path by name, frees every player and starts an empty music-name list.
  void InitAudioManager() override;
  // Stops the effects of the scene that was left (see above).
  void OnChangeScene(int) override;
  // Advances every player in pool order.
  void UpdateAudio(float dt) override;

  // Plays `clipName` on the first free player: `loopCount` plays (1 = once, -1 = endless) after
  // `delay` seconds, faded in from silence at kFadeInSpeed when `isFade`; `onStopCallback` (may be
  // empty) runs when the last play ends. The player's volume is the music volume for a music name,
  // the effects volume otherwise.
  void PlaySound(std::string_view clipName, int32_t loopCount = 1, float delay = 0.0f, bool isFade = false,
                 AudioCallback onStopCallback = {});
  // An authored entry: nothing for an empty name; a stopping entry stops the clip; a unique entry
  // does not start while its clip is playing; otherwise it plays m_loopCount + 1 times (endless when
  // negative).
  void PlaySound(const SfxData& sfxData);
  void PlaySound(std::span<const SfxData> sfxData);

  // Resets every player holding exactly that clip name (case-sensitive); with `isFade` each fades out
  // at `delay` volume units per second instead and is reset when silent (a rate that is not positive
  // could never reach silence, so those players are reset at once).
  void StopAudioByName(std::string_view clipName, bool isFade = false, float delay = 1.0f);
  // Whether some player's audio is playing, at any volume, a clip of exactly that name. A sound that
  // is still waiting out its delay is not playing.
  bool IsSoundPlaying(std::string_view clipName) const;
  void StopAllAudio();
  // The first free player in pool order, activated (so it is no longer free); null when all are busy.
  CSound* GetAvailableSound();

  // Appends names to the music-name list; the list only grows.
  void SetBGMName(std::string_view menuBGM, std::string_view gameBGM);
  void SetBGMName(std::span<const std::string> bgmNames);
  // The music volume. Setting it applies it to every player whose clip is music.
  float BGMVolume() const { return m_BGMVolume; }
  void SetBGMVolume(float volume);

  // --- queries ---
  bool IsBGMName(std::string_view clipName) const;
  const AudioClip* FindClip(std::string_view clipName) const {
    return AudioClipExt::Find(m_clipMap, clipName);
  }
  const AudioClipMap& Clips() const { return m_clipMap; }
  const std::vector<engine::Ref<CSound>>& Sources() const { return m_sources; }
  const std::vector<std::string>& BGMNames() const { return m_BGMNames; }

 private:
  std::string Label() const;
  long CurrentFrame() const;

  // Authored: the player pool, in priority order. It never changes at run time, so the walks below
  // (which run callbacks that may start sounds) see a fixed list.
  std::vector<engine::Ref<CSound>> m_sources;
  // Per player, in pool order: the frame in which its current sound was started by PlaySound.
  std::vector<long> m_startFrames;
  std::string m_path;  // authored: the resource folder holding the clips
  AudioClipMap m_clipMap;
  float m_volume = 1.0f;
  float m_BGMVolume = 1.0f;
  std::vector<std::string> m_BGMNames;
};

}  // namespace vantrel
