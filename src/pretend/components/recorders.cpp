/*
 * Writes named facts into the records of a PtdPersister and reads them back, with events on both
 * sides. A recorder goes from a matching filter through Record() to the chosen record and then
 * sends m_onRecordedEv; a tracker goes from scene start or a matching request through Track() to
 * the events the stored values call for. The two sides meet only in the persister, so the record
 * id and the m_isTemporary choice must agree between them for a fact to be found.
 */
#include "pretend/components/recorders.h"

#include "core/game_persisters.h"
#include "core/scene_controller.h"
#include "core/vantrel_engine.h"
#include "engine/log.h"
#include "engine/node.h"
#include "pretend/core/ptd_persister.h"
#include "pretend/core/save_object_data.h"

namespace vantrel::pretend {

namespace {
// Each link of the lookup may be null and all of them end in the same warning. It is logged at
// set-up only; afterwards the components test m_persister and quietly do nothing.
PtdPersister* PersisterOf(ISceneStarter& sceneStarter, const engine::Node* node, std::string_view type) {
  VantrelEngine* gameEngine = sceneStarter.Engine();
  GamePersisters* persisters = gameEngine ? gameEngine->GetSystem<GamePersisters>() : nullptr;
  PtdPersister* persister = persisters ? persisters->GetPersister<PtdPersister>() : nullptr;
  if (!persister)
    engine::Log::Warning(std::string(type) + " on " + node->Path() +
                         ": no PtdPersister is running; its facts are neither kept nor read");
  return persister;
}
}  // namespace

void RecordEv::Reflect(engine::Fields& f) {
  BaseReceiverEv::Reflect(f);
  f.Field("m_recordIds", m_recordIds);
  f.Field("m_isTemporary", m_isTemporary);
  f.Field("m_onRecordedEv", m_onRecordedEv);
}

void TrackerEv::Reflect(engine::Fields& f) {
  f.Field("m_recordId", m_recordId);
  f.Field("m_isTemporary", m_isTemporary);
  f.Field("m_onNotFoundEv", m_onNotFoundEv);
}

void TrackNumberEv::Reflect(engine::Fields& f) {
  TrackerEv::Reflect(f);
  f.Field("m_threshold", m_threshold);
  f.Field("m_isRepeatable", m_isRepeatable);
  f.Field("m_onDoneEv", m_onDoneEv);
}

// --- recorders ---------------------------------------------------------------------------------

void PtdRecorderBase::Reflect(engine::Fields& f) {
  PtdComponentActive::Reflect(f);
  f.Field("m_recordEvs", m_recordEvs);
}

void PtdRecorderBase::InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  m_persister = PersisterOf(sceneStarter, node(), TypeName());
}

bool PtdRecorderBase::ReactToEvent(const BaseSenderEv& ev, EventScope scope) {
  if (!m_persister) return false;
  for (const RecordEv& filter : m_recordEvs) {
    // A filter without record ids is passed over entirely, so it does not send m_onRecordedEv
    // either.
    if (filter.m_recordIds.empty() || !filter.Matches(ev, scope)) continue;
    SaveObjectData& target = filter.m_isTemporary ? m_persister->GetTemp() : m_persister->GetRecord();
    // All ids are written before the event goes out, so a tracker that reacts to it reads the new
    // values.
    for (const std::string& recordId : filter.m_recordIds) Record(recordId, target, ev);
    BroadcastEvent(filter.m_onRecordedEv);
  }
  return false;
}

void PtdRecordNumber::Record(const std::string& recordId, SaveObjectData& target, const BaseSenderEv&) {
  int count = 0;
  // An absent fact, or one that is not a number (a damaged file), starts again from 1.
  const bool present = target.TryGetInt(recordId, count) && count >= 0;
  // A stored 3 becomes 4, while a missing fact or a stored -2 becomes 1.
  target.InsertPair(KVData(recordId, present ? count + 1 : 1));
}

// Only the event id is kept, not the sender. That is why PtdTrackString has an empty sender id
// when it sends the fact on.
void PtdRecordString::Record(const std::string& recordId, SaveObjectData& target, const BaseSenderEv& ev) {
  target.InsertPair(KVData(recordId, ev.m_eventId));
}

// --- trackers ----------------------------------------------------------------------------------

void PtdTrackerBase::Reflect(engine::Fields& f) {
  PtdComponentActive::Reflect(f);
  f.Field("m_shouldTrackEvs", m_shouldTrackEvs);
}

void PtdTrackerBase::InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  m_persister = PersisterOf(sceneStarter, node(), TypeName());
}

void PtdTrackerBase::OnStartGame() {
  PtdComponentActive::OnStartGame();
  Track();
}

// Track() goes through all the facts by itself, so one matching filter is enough. Unlike a
// recorder, a tracker takes the event.
bool PtdTrackerBase::ReactToEvent(const BaseSenderEv& ev, EventScope scope) {
  for (const BaseReceiverEv& filter : m_shouldTrackEvs) {
    if (!filter.Matches(ev, scope)) continue;
    Track();
    return true;
  }
  return false;
}

// Points into the persister's own record, not at a copy. Both Track() methods test m_persister
// first and may therefore use the result without a null check.
SaveObjectData* PtdTrackerBase::RecordOf(bool isTemporary) const {
  if (!m_persister) return nullptr;
  return isTemporary ? &m_persister->GetTemp() : &m_persister->GetRecord();
}

void PtdTrackNumber::Reflect(engine::Fields& f) {
  PtdTrackerBase::Reflect(f);
  f.Field("m_trackEvs", m_trackEvs);
}

void PtdTrackNumber::Track() {
  if (!m_persister) return;
  for (const TrackNumberEv& track : m_trackEvs) {
    const SaveObjectData* record = RecordOf(track.m_isTemporary);
    int value = -1;
    if (!record->TryGetInt(track.m_recordId, value)) {
      // Sent on every Track() for as long as the fact is absent; nothing notes that it was already
      // announced.
      BroadcastNotFound(track.m_onNotFoundEv);
      continue;
    }
    // The threshold itself counts as reached: with m_threshold 3, a stored 2 sends nothing and a
    // stored 3 sends m_onDoneEv. A repeatable track sends it again on each Track() while the value
    // stays at 3 or more.
    if (value < track.m_threshold) continue;
    if (track.m_isRepeatable) {
      BroadcastEvent(track.m_onDoneEv);
      continue;
    }
    SaveObjectData& processed = m_persister->GetProcessedRecord();
    // Presence of the id is what counts, not the value beside it: a milestone entered at 3 stays
    // silent when the fact has grown to 4.
    if (processed.TryGetPair(track.m_recordId)) continue;
    // Entered before the event goes out: a reaction may leave the scene, which saves at once.
    processed.AddPair(KVData(track.m_recordId, value));
    BroadcastEvent(track.m_onDoneEv);
  }
}

void PtdTrackString::Reflect(engine::Fields& f) {
  PtdTrackerBase::Reflect(f);
  f.Field("m_trackEvs", m_trackEvs);
}

void PtdTrackString::Track() {
  if (!m_persister) return;
  for (const TrackerEv& track : m_trackEvs) {
    std::string stored;
    // A fact holding "ev_hat" goes out as an event with the id "ev_hat". The local string is new
    // for each track, so it can be moved into the event.
    if (RecordOf(track.m_isTemporary)->TryGetString(track.m_recordId, stored))
      BroadcastEvent(BaseSenderEv(std::string(), std::move(stored)));
    else
      BroadcastNotFound(track.m_onNotFoundEv);
  }
}

}  // namespace vantrel::pretend
