#pragma once
// PtdSequential: shows a list of objects one after another. Each advance event plays the end tween of
// the step shown and the start tween of the next; a step whose end tween has finished is hidden. An
// advance that arrives while either tween still runs is dropped, so a child tapping fast cannot skip
// a step's animation. Nothing is saved: every visit starts at the first step.

#include <deque>
#include <string>
#include <vector>

#include "engine/fields.h"
#include "pretend/core/component_interfaces.h"
#include "pretend/core/event_records.h"
#include "pretend/core/ptd_component_active.h"
#include "pretend/core/ptd_object.h"

namespace vantrel::pretend {

// A filter that advances a sequence.
class SequentialEv : public BaseReceiverEv {};

class PtdSequential : public PtdComponentActive, public IUpdateableComponent {
  QF_BEHAVIOUR(PtdSequential)

 public:
  void Reflect(engine::Fields& f) override;
  void InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) override;
  void UpdateComponent(float dt) override;

  // Shows the next step unless a step's tween is still playing or none is left (the request is then
  // dropped, not deferred).
  void SetNextStep();
  // The current or the previous step's object is playing a tween.
  bool IsPlaying() const;
  // The step shown, or null before set-up or when the steps are gone.
  PtdObject* Current() const { return m_cur.get(); }

  // Authored.
  std::vector<engine::Ref<PtdObject>> m_sequences;
  std::string m_startTweenId;
  std::string m_doneTweenId;
  std::vector<SequentialEv> m_sequenceEvs;
  bool m_hasDoneEv = false;
  BaseSenderEv m_onDoneEv;

 protected:
  bool ReactToEvent(const BaseSenderEv& ev, EventScope scope) override;

 private:
  std::deque<engine::Ref<PtdObject>> m_queues;  // steps not shown yet
  engine::Ref<PtdObject> m_cur;
  engine::Ref<PtdObject> m_prev;
};

}  // namespace vantrel::pretend
