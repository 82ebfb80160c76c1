#include "pretend/components/audio_visual.h"

#include <span>
#include <string>

#include "audio/sfx_manager.h"
#include "core/vantrel_engine.h"
#include "engine/log.h"
#include "engine/node.h"
#include "pretend/components/i_bgm_player.h"
#include "pretend/components/sfx_manager_ext.h"
#include "pretend/core/ptd_object.h"
#include "pretend/core/save_keys.h"
#include "pretend/core/save_object_data.h"
#include "tween/i_tween.h"
#include "tween/tween_chainer.h"

namespace vantrel::pretend {

// --- records ----------------------------------------------------------------------------------------

void TweenableData::Reflect(engine::Fields& f) {
  f.Field("m_tweenId", m_tweenId);
  f.Field("m_shouldStop", m_shouldStop);
}

void AudioVisualEv::Reflect(engine::Fields& f) {
  BaseReceiverEv::Reflect(f);
  f.Field("m_tween", m_tween);
  f.Field("m_sfxs", m_sfxs);
  f.Field("m_onDoneTweenEv", m_onDoneTweenEv);
}

// --- PtdAudioVisual ---------------------------------------------------------------------------------

void PtdAudioVisual::Reflect(engine::Fields& f) {
  PtdComponentActive::Reflect(f);
  f.Field("m_audioVisualEvs", m_audioVisualEvs);
  f.Field("m_onStartTweenIds", m_onStartTweenIds);
}

void PtdAudioVisual::InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  m_sfxManager = SfxManagerExt::FromEngine();
  m_saveKey = std::string(SaveKeys::LastPlayedTween) + ComponentId();
  CTweenChainer* chainer = Owner() ? Owner()->Tweener() : nullptr;
  if (chainer && !m_onStartTweenIds.empty())
    chainer->PlayExistingTween(std::span<const std::string>(m_onStartTweenIds));
}

void PtdAudioVisual::OnLoaded() {
  PtdComponentActive::OnLoaded();
  PtdObject* owner = Owner();
  CTweenChainer* chainer = owner ? owner->Tweener() : nullptr;
  if (!chainer) return;
  std::string tweenId;
  if (!owner->ObjectData().TryGetString(m_saveKey, tweenId) || tweenId.empty()) return;
  if (!chainer->GetExistingTween(tweenId)) {
    engine::Log::Warning("PtdAudioVisual on " + node()->Path() + ": the remembered tween \"" + tweenId +
                         "\" is not a tween of its object; it is not shown");
    return;
  }
  // Only the remembered tween jumps to its end: the object's other tweens (an idle loop started at
  // set-up, say) keep running as they are.
  chainer->PlayExistingTween(tweenId);
  for (ITween* tween : chainer->GetExistingTweens(tweenId)) tween->FastForward();
}

bool PtdAudioVisual::ReactToEvent(const BaseSenderEv& ev, EventScope scope) {
  for (const AudioVisualEv& filter : m_audioVisualEvs) {
    if (!filter.Matches(ev, scope)) continue;
    PlayAudioVisual(filter);
    return true;
  }
  return false;
}

void PtdAudioVisual::PlayAudioVisual(const AudioVisualEv& filter) {
  const std::string& tweenId = filter.m_tween.m_tweenId;
  PtdObject* owner = Owner();
  CTweenChainer* chainer = owner ? owner->Tweener() : nullptr;
  if (!tweenId.empty() && chainer) {
    if (filter.m_tween.m_shouldStop) {
      chainer->StopTween(tweenId);
      // Reported at once, whether or not the tween was playing.
      BroadcastEvent(filter.m_onDoneTweenEv);
    } else {
      // The filters never move (authored, fixed after load), so the callback may keep a pointer.
      const AudioVisualEv* played = &filter;
      const bool started =
          chainer->PlayExistingTween(tweenId, [this, played] { BroadcastEvent(played->m_onDoneTweenEv); });
      if (!started && !chainer->GetExistingTween(tweenId))
        engine::Log::Warning("PtdAudioVisual on " + node()->Path() + ": no tween \"" + tweenId +
                             "\" on its object");
      // Written before the sounds and before anything the done event may start (a scene change saves
      // at once).
      owner->ObjectData().InsertPair(KVData(m_saveKey, tweenId));
    }
  }
  SfxManagerExt::Play(m_sfxManager, filter.m_sfxs);
}

// --- PtdChangeBGM -----------------------------------------------------------------------------------

void PtdChangeBGM::Reflect(engine::Fields& f) {
  PtdComponentActive::Reflect(f);
  f.Field("m_changeOnStart", m_changeOnStart);
  f.Field("m_bgmToPlay", m_bgmToPlay);
}

void PtdChangeBGM::InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  if (!m_changeOnStart) return;
  if (m_bgmToPlay.empty()) {
    engine::Log::Warning("PtdChangeBGM on " + node()->Path() + " changes the music on start but names none");
    return;
  }
  VantrelEngine* gameEngine = VantrelEngine::Instance();
  if (IBgmPlayer* player = gameEngine ? gameEngine->GetSystem<IBgmPlayer>() : nullptr) {
    player->PlayBGM(m_bgmToPlay);
    return;
  }
  // No game music player (a scene run by a tool or a test without the game's system): the same rule
  // straight on the sound-effect manager, where any other music name is the music before it.
  SfxManager* sfx = SfxManagerExt::FromEngine();
  if (!sfx || sfx->IsSoundPlaying(m_bgmToPlay)) return;
  for (const std::string& name : sfx->BGMNames())
    if (name != m_bgmToPlay) sfx->StopAudioByName(name, false, 0.0f);
  sfx->PlaySound(m_bgmToPlay, -1, 0.0f, false);
}

}  // namespace vantrel::pretend
