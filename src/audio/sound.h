#pragma once
// CSound: one sound player, a behaviour on a child node of the audio system next to the node's engine
// audio player. It plays one clip a number of times (or endlessly) after a start delay, fades its
// volume in or out, and runs callbacks when a fade-out reaches silence and when its last play ends.
// A player is free exactly when its node is inactive: starting a sound activates the node and
// resetting the player deactivates it. It advances only when its manager calls UpdateSound(dt).
//
// Callbacks run inside UpdateSound. Whatever a callback captures must outlive the sound: owners that
// go away while their sound may still finish stop it first.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "audio/audio_clip.h"
#include "audio/audio_fade_type.h"
#include "engine/behaviour.h"
#include "foundation/timer.h"

namespace engine {
class AudioPlayer;
}

namespace vantrel {

// The callable run when a sound ends or a fade-out reaches silence; may be empty.
using AudioCallback = std::function<void()>;

class CSound : public engine::Behaviour {
  QF_BEHAVIOUR(CSound)

 public:
  // Sets the clip, starts a delay timer of `delay` seconds, stores the play count (plays still to
  // start; negative = endless), fade speed and fade-in flag, applies the fade-in start and keeps
  // `onStopCallback` when one is given. The clip sounds from the next UpdateSound on (once the delay
  // has passed). A start ends any fade in progress and plays at the player's set volume, so a track
  // that follows a faded-out one is heard.
  void PlaySound(const AudioClip* clip, int32_t loopCount, bool isFadeInOnPlay, float delay, float fadeSpeed,
                 AudioCallback onStopCallback = {});
  // One frame: the start delay, then the fade, then restarting or freeing the player once the clip
  // is not playing.
  void UpdateSound(float dt);
  // Stops the audio, forgets the clip, clears the fade-in flag, restores the set volume, sets the
  // play count to 0 and the fade to NONE, drops both callbacks and frees the player.
  void ResetSound();
  void StopSoundImmediate() { ResetSound(); }
  // Fades out at `fadeSpeed` volume units per second; `onFadeOutCallback` runs once at silence.
  void StopFadeSound(float fadeSpeed, AudioCallback onFadeOutCallback);
  void FadeSound(AudioFadeType fadeType, float fadeSpeed);

  // The audio player's current volume. Setting it sets both the player's volume and the volume
  // fade-ins rise to (clamped to [0, 1]).
  float Volume() const;
  void SetVolume(float volume);
  bool IsPlaying() const;
  // The clip's name, or the empty string when the player holds no clip.
  const std::string& GetAudioName() const;
  // Plays the clip from its beginning, with the fade-in start.
  void ReplaySound();
  // When the fade-in flag is set: volume 0 and fade IN.
  void SetFadeInOnPlay();

  // --- state, for managers and tests ---
  bool IsFree() const;
  bool IsDelaying() const { return m_delayTimer.has_value(); }
  int32_t LoopCount() const { return m_loopCount; }
  AudioFadeType FadeState() const { return m_fadeState; }
  float FadeSpeed() const { return m_fadeSpeed; }
  float MaxVolume() const { return m_maxVolume; }
  const AudioClip* Clip() const { return m_clip; }
  // The node's engine audio player; one is added (with a warning) when the node has none.
  engine::AudioPlayer* Player() const;

 private:
  static void RunOnce(AudioCallback& callback);

  mutable engine::AudioPlayer* m_player = nullptr;  // found on first use
  const AudioClip* m_clip = nullptr;                // owned by the manager's clip map
  std::optional<Timer> m_delayTimer;
  int32_t m_loopCount = 0;
  float m_fadeSpeed = 0.0f;
  AudioFadeType m_fadeState = AudioFadeType::NONE;
  mutable float m_maxVolume = 1.0f;
  bool m_isFadeInOnPlay = false;
  AudioCallback m_onDoneFadeOutCallback;
  AudioCallback m_onStopCallback;
  // Counts starts, so UpdateSound notices that a callback it ran has started a new sound here and
  // leaves that sound to the next update, as for any other start.
  uint32_t m_startCount = 0;
};

}  // namespace vantrel
