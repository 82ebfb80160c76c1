#pragma once
// Stops an object's animations and brings it back to its reset pose. At set-up the owner plays its
// reset tween, so it starts in that pose. On a stop request the named sounds may be stopped, every
// running tween of the owner is stopped where it is, and the reset tween plays; when it completes, the
// request's after-event is sent. A request during a reset only replaces the event to send: the reset
// runs once and the last request's event is the one sent.

#include <string>
#include <string_view>
#include <vector>

#include "pretend/core/event_records.h"
#include "pretend/core/ptd_component_active.h"

namespace vantrel {
class SfxManager;
}

namespace quenfold {

class TweensController : public vantrel::pretend::PtdComponentActive {
  QF_BEHAVIOUR(TweensController)

 public:
  using BaseReceiverEv = vantrel::pretend::BaseReceiverEv;
  using BaseSenderEv = vantrel::pretend::BaseSenderEv;
  using EventScope = vantrel::pretend::EventScope;

  // The event sent once the reset pose is reached.
  class OnStoppedSenderEv : public BaseSenderEv {
   public:
    using BaseSenderEv::BaseSenderEv;
  };

  // A stop request and the event to send after the reset.
  class TweensStopEvent : public BaseReceiverEv {
   public:
    OnStoppedSenderEv m_onStoppedEv;

    void Reflect(engine::Fields& f) override;
  };

  void Reflect(engine::Fields& f) override;
  void InitComponent(vantrel::ISceneStarter& sceneStarter,
                     vantrel::pretend::IGameController& gameController) override;
  bool ReactToEvent(const BaseSenderEv& ev, EventScope scope) override;

  // Stops every sound named in m_soundsToStop at once.
  void StopSounds();
  bool IsReseting() const { return m_isReseting; }

  // Authored.
  std::vector<TweensStopEvent> m_tweensStopEvs;
  std::string m_tweenReset;  // the owner's reset tween
  bool m_StopSounds = false;
  std::vector<std::string> m_soundsToStop;

 private:
  void OnResetDone();

  // Points into m_tweensStopEvs, which never changes after set-up.
  const OnStoppedSenderEv* m_afterResetEv = nullptr;
  bool m_isReseting = false;
  bool m_warnedNoReset = false;
  vantrel::SfxManager* m_sfxManager = nullptr;
};

}  // namespace quenfold
