#pragma once
// The pretend-play game's persisted state, one JSON file "ptddata.txt" in the persistent data folder:
// per scene the records of its saveable objects, two game-wide records, the language, the two
// volumes and the achievement progress.
//
// Scene entries and object records are held by shared ownership: an object is handed, at load time,
// the very record object this persister keeps and writes into it while the scene runs; every save
// rebuilds the scene's list from the objects' records, so the list itself is replaced while the
// records live on in their objects.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/persister.h"
#include "engine/behaviour.h"
#include "pretend/core/id_rule_hash.h"
#include "pretend/core/save_object_data.h"

namespace vantrel::pretend {

// A list element held by shared ownership, read and written as the record itself.
template <class T>
struct SharedRecord {
  std::shared_ptr<T> ptr = std::make_shared<T>();

  SharedRecord() = default;
  explicit SharedRecord(std::shared_ptr<T> p) : ptr(p ? std::move(p) : std::make_shared<T>()) {}
  void Reflect(engine::Fields& f) { ptr->Reflect(f); }
};

class SceneData {
 public:
  std::string m_sceneId;
  std::vector<SharedRecord<SaveObjectData>> m_saveables;

  SceneData() = default;
  explicit SceneData(std::string id) : m_sceneId(std::move(id)) {}
  void Reflect(engine::Fields& f);
};

class AchievementProgressData {
 public:
  std::vector<std::string> Achieved;
  std::vector<std::string> Gifts;
  int32_t Heart = 0;

  void Reflect(engine::Fields& f);
};

// Authored description of one achievement (not stored in the file).
class AchievementData {
 public:
  std::string Id;
  std::string Title;

  void Reflect(engine::Fields& f);
};

class PtdPersisterData {
 public:
  std::string m_language = "en";
  float m_soundVolume = 1.0f;
  float m_bgmVolume = 1.0f;
  // Kiosk mode at every start (a grown-up's setting; --kiosk turns it on for one run).
  bool m_kioskMode = false;
  std::vector<SharedRecord<SceneData>> m_sceneData;
  SaveObjectData m_records{"rec"};
  SaveObjectData m_processedRecords{"processed_rec"};
  AchievementProgressData m_achievements;

  void Reflect(engine::Fields& f);
  // Forgets every scene record and both game-wide records; language, volumes and achievements stay.
  void ResetData();
};

class PtdPersister : public engine::Behaviour, public IPersister<PtdPersisterData> {
  QF_BEHAVIOUR(PtdPersister)

 public:
  static constexpr std::string_view kFileName = "ptddata.txt";

  PtdPersister();

  // --- the persister contract ---
  // Loads the file; without one (or with a damaged one, set aside) the defaults are created and
  // written at once. A file that is there but cannot be read is left alone, on defaults in memory.
  void Init(IDataSerializer& serializer) override;
  void Save(IDataSerializer& serializer) override;
  void Reset(IDataSerializer&) override {}
  void StartPersister(GamePersisters&) override {}
  // Reads a file that could not be read at start; when it can be now, its record replaces the one in
  // memory (the progress saved there outweighs what was played on defaults) and the current scene
  // entry is forgotten.
  void RetryUnreadFile(IDataSerializer& serializer) override;

  // The file in the persistent data folder of the running application (just the file name when no
  // application runs).
  static std::string GetPath();

  // --- settings ---
  const std::string& Language() const { return m_data.m_language; }
  void SetLanguage(std::string language) { m_data.m_language = std::move(language); }
  float SoundVolume() const { return m_data.m_soundVolume; }
  void SetSoundVolume(float volume) { m_data.m_soundVolume = volume; }
  float BGMVolume() const { return m_data.m_bgmVolume; }
  void SetBGMVolume(float volume) { m_data.m_bgmVolume = volume; }
  bool KioskMode() const { return m_data.m_kioskMode; }
  void SetKioskMode(bool kiosk) { m_data.m_kioskMode = kiosk; }

  // --- achievements (the lists are changed in place by their users) ---
  std::vector<std::string>& Achievements() { return m_data.m_achievements.Achieved; }
  std::vector<std::string>& Gifts() { return m_data.m_achievements.Gifts; }
  int32_t AchievementHeart() const { return m_data.m_achievements.Heart; }
  void SetAchievementHeart(int32_t heart) { m_data.m_achievements.Heart = heart; }

  // --- scenes ---
  // Makes the last entry whose id matches current, or appends a new one.
  void SetSceneData(std::string_view id);
  // The current scene's first record whose id matches; null without a current scene or a match.
  SaveObjectDataPtr GetObjectData(std::string_view id) const;
  // Appends a record to the current scene (logged and ignored without one).
  void SetObjectData(SaveObjectDataPtr data);
  // Empties the current scene's record list.
  void ClearSaveables();
  void FlushSaveObjects() { m_data.ResetData(); }
  SceneData* CurrentSceneData() const { return m_curSceneData.get(); }
  // GetObjectData for many ids at once: the current scene's records by id (the first record of each
  // id, as GetObjectData answers), built in one pass. Empty without a current scene.
  std::unordered_map<std::string, SaveObjectDataPtr, IdRuleHash, IdRuleEqual> ObjectDataById() const;

  // --- game-wide records ---
  SaveObjectData& GetRecord() { return m_data.m_records; }
  SaveObjectData& GetProcessedRecord() { return m_data.m_processedRecords; }
  // Kept in memory only, empty at every start.
  SaveObjectData& GetTemp() { return *m_temp; }

  PtdPersisterData& Data() { return m_data; }

 private:
  PtdPersisterData m_data;
  std::shared_ptr<SceneData> m_curSceneData;
  std::shared_ptr<SaveObjectData> m_temp;
};

}  // namespace vantrel::pretend
