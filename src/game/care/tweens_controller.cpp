/*
 * Handles stop requests as a two-state machine held in m_isReseting. ReactToEvent remembers the
 * request's after-event, stops the owner's tweens and starts the reset tween, whose completion
 * calls OnResetDone to broadcast that event.
 */
#include "game/care/tweens_controller.h"

#include "audio/sfx_manager.h"
#include "engine/log.h"
#include "engine/node.h"
#include "pretend/components/sfx_manager_ext.h"
#include "pretend/core/ptd_object.h"
#include "tween/tween_chainer.h"

namespace quenfold {

using vantrel::pretend::PtdComponentActive;

void TweensController::TweensStopEvent::Reflect(engine::Fields& f) {
  BaseReceiverEv::Reflect(f);
  f.Field("m_onStoppedEv", m_onStoppedEv);
}

void TweensController::Reflect(engine::Fields& f) {
  PtdComponentActive::Reflect(f);
  f.Field("m_tweensStopEvs", m_tweensStopEvs);
  f.Field("m_tweenReset", m_tweenReset);
  f.Field("m_StopSounds", m_StopSounds);
  f.Field("m_soundsToStop", m_soundsToStop);
}

void TweensController::InitComponent(vantrel::ISceneStarter& sceneStarter,
                                     vantrel::pretend::IGameController& gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  m_sfxManager = vantrel::pretend::SfxManagerExt::FromEngine();
  m_isReseting = false;
  m_afterResetEv = nullptr;
  // This first reset has no callback and leaves m_isReseting false, so it sends no event, and a
  // stop request arriving meanwhile is carried out in full.
  if (Owner() && Owner()->Tweener()) Owner()->Tweener()->PlayExistingTween(m_tweenReset);
}

bool TweensController::ReactToEvent(const BaseSenderEv& ev, EventScope scope) {
  for (const TweensStopEvent& filter : m_tweensStopEvs) {
    if (!filter.Matches(ev, scope)) continue;
    // Stored before the busy check, so that a request arriving mid-reset can still replace the
    // pending event.
    m_afterResetEv = &filter.m_onStoppedEv;
    if (m_isReseting) return true;
    if (m_StopSounds) StopSounds();
    m_isReseting = true;
    vantrel::CTweenChainer* tweener = Owner() ? Owner()->Tweener() : nullptr;
    // Stopping must precede the reset tween, or it would stop that tween too.
    if (tweener) tweener->Stop();
    if (!tweener || !tweener->PlayExistingTween(m_tweenReset, [this] { OnResetDone(); })) {
      // No reset tween to wait for: the pose cannot be reached, so the request completes at once
      // rather than leaving the component waiting for ever.
      if (!m_warnedNoReset) {
        engine::Log::Warning("TweensController on " + node()->Path() + ": its owner has no reset tween \"" +
                             m_tweenReset + "\"; stop requests complete at once");
        m_warnedNoReset = true;
      }
      OnResetDone();
    }
    return true;
  }
  return false;
}

void TweensController::OnResetDone() {
  // Cleared before the broadcast: a receiver that answers with another stop request then starts a
  // new reset, instead of being taken for a request during the old one.
  m_isReseting = false;
  if (m_afterResetEv) BroadcastEvent(*m_afterResetEv);
}

void TweensController::StopSounds() {
  if (!m_sfxManager) return;
  for (const std::string& name : m_soundsToStop) m_sfxManager->StopAudioByName(name, false);
}

}  // namespace quenfold
