#pragma once
// Reactions of animation and sound, and the scene's music.
//
// PtdAudioVisual: on an event it plays a named tween of its object and sounds, remembers the last
// tween it started in the object's record ("last_tween" + component id), and reports when that tween
// is done. When the scene is visited again the remembered tween is played and put straight on its end
// values, so the object looks as the child left it without animating.
//
// PtdChangeBGM: at set-up, asks the game's music player for the scene's own music.

#include <string>
#include <string_view>
#include <vector>

#include "audio/sfx_data.h"
#include "pretend/core/event_records.h"
#include "pretend/core/ptd_component_active.h"

namespace vantrel {
class SfxManager;
}

namespace vantrel::pretend {

// Which tween a reaction plays, or stops.
struct TweenableData {
  std::string m_tweenId;  // empty: the reaction has no tween
  bool m_shouldStop = false;

  void Reflect(engine::Fields& f);
};

// The event a reaction sends when its tween is done (or stopped).
class TweenSenderEv : public BaseSenderEv {
 public:
  using BaseSenderEv::BaseSenderEv;
};

// One reaction of an audio-visual component.
class AudioVisualEv : public BaseReceiverEv {
 public:
  TweenableData m_tween;
  std::vector<SfxData> m_sfxs;
  TweenSenderEv m_onDoneTweenEv;

  void Reflect(engine::Fields& f) override;
};

class PtdAudioVisual : public PtdComponentActive {
  QF_BEHAVIOUR(PtdAudioVisual)

 public:
  void Reflect(engine::Fields& f) override;
  // Takes the sound-effect manager and plays the start tweens (those are not remembered).
  void InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) override;
  // The activation state, then the remembered tween shown at its end.
  void OnLoaded() override;
  bool ReactToEvent(const BaseSenderEv& ev, EventScope scope) override;

  // Without a tween id only the sounds play. A stopping reaction stops the tween and reports done at
  // once; any other plays the tween, reports done when it completes and is remembered.
  void PlayAudioVisual(const AudioVisualEv& filter);

  // "last_tween" followed by the component id.
  const std::string& SaveKey() const { return m_saveKey; }

  // Authored.
  std::vector<AudioVisualEv> m_audioVisualEvs;
  std::vector<std::string> m_onStartTweenIds;

 private:
  SfxManager* m_sfxManager = nullptr;
  std::string m_saveKey;
};

class PtdChangeBGM : public PtdComponentActive {
  QF_BEHAVIOUR(PtdChangeBGM)

 public:
  void Reflect(engine::Fields& f) override;
  void InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) override;

  // Authored.
  bool m_changeOnStart = false;
  std::string m_bgmToPlay;
};

}  // namespace vantrel::pretend
