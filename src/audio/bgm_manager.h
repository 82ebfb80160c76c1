#pragma once
// The playlist manager: one music player and one authored playlist per scene build index. When a
// scene with a playlist is loaded its first track starts (the music playing before fades out first);
// each track plays its count of times, then the next one starts, and the playlist repeats without
// end. A scene without a playlist, or the same scene again, leaves the music as it is.

#include <cstdint>
#include <string>
#include <vector>

#include "audio/audio_clip.h"
#include "audio/audio_fade_type.h"
#include "audio/audio_manager.h"
#include "audio/bgm_level_data.h"
#include "audio/sound.h"
#include "engine/behaviour.h"
#include "engine/fields.h"

namespace vantrel {

class BgmManager : public engine::Behaviour, public IAudioManager {
  QF_BEHAVIOUR(BgmManager)

 public:
  // The rate at which the playing music fades out before a new track, in volume units per second.
  static constexpr float kChangeFadeSpeed = 1.0f;

  void Reflect(engine::Fields& f) override;

  // --- IAudioManager ---
  // The music player's volume.
  float Volume() const override;
  void SetVolume(float volume) override;
  // Loads the clips of m_path by name.
  void InitAudioManager() override;
  // Starts the playlist of `level` when it has one and it is not the one running.
  void OnChangeScene(int level) override;
  void UpdateAudio(float dt) override;

  // Starts a track: at once when the music player is silent or idle, otherwise after the playing
  // music has faded out. Unknown clip names, and a manager without a player, do nothing.
  void Play(const BgmLevelData& bgmData);
  void Fade(AudioFadeType fadeType, float fadeSpeed);
  // Mutes the playlist and resets the music player; the next scene with another playlist unmutes.
  void Stop();

  // --- queries ---
  int32_t BgmIndex() const { return m_bgmIndex; }
  int32_t BgmCount() const { return m_bgmCount; }
  bool IsMute() const { return m_isMute; }
  CSound* MusicPlayer() const { return m_sourceSound.get(); }
  const AudioClipMap& Clips() const { return m_clipMap; }

 private:
  void StartTrack(const BgmLevelData& bgmData);
  bool HasPlaylist() const;

  engine::Ref<CSound> m_sourceSound;  // authored: the one music player
  std::vector<BgmLevelsData> m_bgms;  // authored: playlists indexed by scene build index
  std::string m_path;                 // authored: the resource folder holding the clips
  AudioClipMap m_clipMap;
  int32_t m_bgmIndex = -1;
  int32_t m_bgmCount = 0;
  bool m_isMute = false;
  // The track waiting for the playing music to fade out. Kept here rather than in the fade-out
  // callback so that the callback captures only this manager, and so that the track still starts
  // when the old music ends by itself before it has faded out.
  BgmLevelData m_nextTrack;
  bool m_hasNextTrack = false;
};

}  // namespace vantrel
