#pragma once
// Game-wide facts. Recorders write facts ("fed" three times, "outfit" = the last outfit's event id)
// into the pretend-play persister's record, which is saved with its file, or into its temporary
// record, which lasts until the application ends. Trackers read facts back when their scene starts,
// and on request, and turn them into events: this is how one scene learns what happened in another.
// A non-repeatable number milestone is entered in the persister's processed record when announced,
// so it is announced once for the life of the saved data.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/fields.h"
#include "pretend/core/event_records.h"
#include "pretend/core/ptd_component_active.h"

namespace vantrel::pretend {

class PtdPersister;
class SaveObjectData;

// A filter naming the facts to write when it matches, where, and the event sent afterwards.
class RecordEv : public BaseReceiverEv {
 public:
  std::vector<std::string> m_recordIds;
  bool m_isTemporary = false;
  BaseSenderEv m_onRecordedEv;

  void Reflect(engine::Fields& f) override;
};

// A fact to read (not a filter), and the event sent when it is absent.
class TrackerEv {
 public:
  std::string m_recordId;
  bool m_isTemporary = false;
  BaseSenderEv m_onNotFoundEv;

  virtual ~TrackerEv() = default;
  virtual void Reflect(engine::Fields& f);
};

// A number fact and the threshold at which its done event is sent.
class TrackNumberEv : public TrackerEv {
 public:
  int32_t m_threshold = 0;
  bool m_isRepeatable = false;
  BaseSenderEv m_onDoneEv;

  void Reflect(engine::Fields& f) override;
};

class PtdRecorderBase : public PtdComponentActive {
 public:
  void Reflect(engine::Fields& f) override;
  void InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) override;

  // Writes the fact `recordId` into `target` for the event `ev`.
  virtual void Record(const std::string& recordId, SaveObjectData& target, const BaseSenderEv& ev) = 0;

  // Authored.
  std::vector<RecordEv> m_recordEvs;

 protected:
  // Every matching filter records (not only the first); the event is never taken, so the reactions
  // of the recorder's own object go on as if it were not there.
  bool ReactToEvent(const BaseSenderEv& ev, EventScope scope) override;

  PtdPersister* m_persister = nullptr;
};

// The fact counts how often it was recorded.
class PtdRecordNumber : public PtdRecorderBase {
  QF_BEHAVIOUR(PtdRecordNumber)

 public:
  void Record(const std::string& recordId, SaveObjectData& target, const BaseSenderEv& ev) override;
};

// The fact is the id of the event that recorded it last.
class PtdRecordString : public PtdRecorderBase {
  QF_BEHAVIOUR(PtdRecordString)

 public:
  void Record(const std::string& recordId, SaveObjectData& target, const BaseSenderEv& ev) override;
};

class PtdTrackerBase : public PtdComponentActive {
 public:
  void Reflect(engine::Fields& f) override;
  void InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) override;
  // Tracks once, whether the component is active or not.
  void OnStartGame() override;

  // Reads the facts and sends what they call for.
  virtual void Track() = 0;
  void BroadcastNotFound(const BaseSenderEv& ev) { BroadcastEvent(ev); }

  // Authored: requests to track again; none means the tracker tracks only when the scene starts.
  std::vector<BaseReceiverEv> m_shouldTrackEvs;

 protected:
  bool ReactToEvent(const BaseSenderEv& ev, EventScope scope) override;
  // The record a fact lives in; null without a persister.
  SaveObjectData* RecordOf(bool isTemporary) const;

  PtdPersister* m_persister = nullptr;
};

class PtdTrackNumber : public PtdTrackerBase {
  QF_BEHAVIOUR(PtdTrackNumber)

 public:
  void Reflect(engine::Fields& f) override;
  void Track() override;

  // Authored.
  std::vector<TrackNumberEv> m_trackEvs;
};

// Sends the stored string as an event id, with an empty sender id.
class PtdTrackString : public PtdTrackerBase {
  QF_BEHAVIOUR(PtdTrackString)

 public:
  void Reflect(engine::Fields& f) override;
  void Track() override;

  // Authored.
  std::vector<TrackerEv> m_trackEvs;
};

}  // namespace vantrel::pretend
