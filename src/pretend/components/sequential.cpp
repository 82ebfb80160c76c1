#include "pretend/components/sequential.h"

#include "engine/node.h"
#include "engine/object_table.h"
#include "pretend/core/ptd_object.h"
#include "tween/tween_chainer.h"

namespace vantrel::pretend {

namespace {
bool PlaysTween(const PtdObject* step) {
  return step && step->Tweener() && step->Tweener()->IsPlaying();
}
}  // namespace

void PtdSequential::Reflect(engine::Fields& f) {
  PtdComponentActive::Reflect(f);
  f.Field("m_sequences", m_sequences);
  f.Field("m_startTweenId", m_startTweenId);
  f.Field("m_doneTweenId", m_doneTweenId);
  f.Field("m_sequenceEvs", m_sequenceEvs);
  f.Field("m_hasDoneEv", m_hasDoneEv);
  f.Field("m_onDoneEv", m_onDoneEv);
}

void PtdSequential::InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  m_queues.clear();
  m_cur.Clear();
  m_prev.Clear();
  for (const engine::Ref<PtdObject>& step : m_sequences) {
    if (!step) continue;
    step->node()->SetActive(false);
    m_queues.push_back(step);
  }
  SetNextStep();
}

bool PtdSequential::IsPlaying() const {
  return PlaysTween(m_cur.get()) || PlaysTween(m_prev.get());
}

void PtdSequential::SetNextStep() {
  if (IsPlaying()) return;
  // Steps destroyed since set-up are passed over.
  while (!m_queues.empty() && !m_queues.front()) m_queues.pop_front();
  if (m_queues.empty()) return;
  if (PtdObject* cur = m_cur.get()) {
    // A previous step whose end tween finished in this frame, before the update could hide it.
    if (PtdObject* prev = m_prev.get()) prev->node()->SetActive(false);
    m_prev = m_cur;
    if (cur->Tweener()) cur->Tweener()->PlayExistingTween(m_doneTweenId);
  }
  m_cur = m_queues.front();
  m_queues.pop_front();
  PtdObject* next = m_cur.get();
  next->node()->SetActive(true);
  if (!next->Tweener()) return;
  // The callback may run after this component has gone (the step outlives it): it checks first.
  const engine::WeakHandle self = engine::WeakHandle::Of(this);
  const bool started = next->Tweener()->PlayExistingTween(m_startTweenId, [this, self] {
    if (self.IsAlive() && m_queues.empty() && m_hasDoneEv) BroadcastEvent(m_onDoneEv);
  });
  // A last step without a start tween is done at once.
  if (!started && m_queues.empty() && m_hasDoneEv) BroadcastEvent(m_onDoneEv);
}

bool PtdSequential::ReactToEvent(const BaseSenderEv& ev, EventScope scope) {
  for (const SequentialEv& filter : m_sequenceEvs) {
    if (!filter.Matches(ev, scope)) continue;
    SetNextStep();
    return true;
  }
  return false;
}

void PtdSequential::UpdateComponent(float) {
  PtdObject* prev = m_prev.get();
  if (prev && !PlaysTween(prev)) {
    prev->node()->SetActive(false);
    m_prev.Clear();
  }
}

}  // namespace vantrel::pretend
