/*
 * Holds the game's saved state in one in-memory data object and passes it to a serializer for
 * loading and saving. Scene-level calls work on a selected entry, so SetSceneData has to run
 * before records can be looked up or added. That entry is shared with the list inside the data,
 * which is how records added to it reach the next Save.
 */
#include "pretend/core/ptd_persister.h"

#include "core/data_serializer.h"
#include "engine/app.h"
#include "engine/log.h"
#include "foundation/string_ext.h"
#include "pretend/core/save_keys.h"

namespace vantrel::pretend {

void SceneData::Reflect(engine::Fields& f) {
  f.Field("m_sceneId", m_sceneId);
  f.Field("m_saveables", m_saveables);
}

void AchievementProgressData::Reflect(engine::Fields& f) {
  f.Field("Achieved", Achieved);
  f.Field("Gifts", Gifts);
  f.Field("Heart", Heart);
}

void AchievementData::Reflect(engine::Fields& f) {
  f.Field("Id", Id);
  f.Field("Title", Title);
}

void PtdPersisterData::Reflect(engine::Fields& f) {
  f.Field("m_language", m_language);
  f.Field("m_soundVolume", m_soundVolume);
  f.Field("m_bgmVolume", m_bgmVolume);
  f.Field("m_kioskMode", m_kioskMode);
  f.Field("m_sceneData", m_sceneData);
  f.Field("m_records", m_records);
  f.Field("m_processedRecords", m_processedRecords);
  f.Field("m_achievements", m_achievements);
}

void PtdPersisterData::ResetData() {
  m_sceneData.clear();
  // Assigned in place, so references handed out by GetRecord stay valid but now see an empty
  // record.
  m_records = SaveObjectData(std::string(SaveKeys::Record));
  m_processedRecords = SaveObjectData(std::string(SaveKeys::ProcessedRecord));
}

PtdPersister::PtdPersister() : m_temp(std::make_shared<SaveObjectData>(std::string(SaveKeys::Temp))) {}

void PtdPersister::Init(IDataSerializer& serializer) {
  // A damaged file has already been set aside (and logged) by the serializer: unusable, it reads as
  // missing; with only some bad fields, it reads with those fields at their defaults.
  serializer.LoadOrCreate(m_data, kFileName, "ptd data doesnt exist, create new");
  // The selected entry came from the data held before the load, so it is dropped; lookups find
  // nothing until SetSceneData runs again.
  m_curSceneData.reset();
  m_temp = std::make_shared<SaveObjectData>(std::string(SaveKeys::Temp));
}

void PtdPersister::RetryUnreadFile(IDataSerializer& serializer) {
  // Runs before the new scene's controller selects its scene entry, so the entry it selects is the
  // file's; the temporary record belongs to the run and stays.
  if (serializer.RetryUnread(m_data, kFileName)) m_curSceneData.reset();
}

void PtdPersister::Save(IDataSerializer& serializer) {
  serializer.Save(m_data, kFileName);
}

std::string PtdPersister::GetPath() {
  if (engine::App* app = engine::App::Instance()) return app->files().PathOf(kFileName);
  return std::string(kFileName);
}

void PtdPersister::SetSceneData(std::string_view id) {
  m_curSceneData.reset();
  // The loop has no early exit, so a later match replaces an earlier one: with two matching
  // entries at 0 and 2, entry 2 is selected.
  for (const SharedRecord<SceneData>& entry : m_data.m_sceneData)
    if (StringExt::IsEqual(entry.ptr->m_sceneId, id)) m_curSceneData = entry.ptr;
  if (m_curSceneData) return;
  m_data.m_sceneData.emplace_back(std::make_shared<SceneData>(std::string(id)));
  // Shares ownership with the list element, so the selection survives the vector reallocating when
  // more scenes are appended.
  m_curSceneData = m_data.m_sceneData.back().ptr;
}

SaveObjectDataPtr PtdPersister::GetObjectData(std::string_view id) const {
  if (!m_curSceneData) return nullptr;
  for (const SharedRecord<SaveObjectData>& record : m_curSceneData->m_saveables)
    if (StringExt::IsEqual(record.ptr->id, id)) return record.ptr;
  return nullptr;
}

std::unordered_map<std::string, SaveObjectDataPtr, IdRuleHash, IdRuleEqual> PtdPersister::ObjectDataById()
    const {
  std::unordered_map<std::string, SaveObjectDataPtr, IdRuleHash, IdRuleEqual> byId;
  if (!m_curSceneData) return byId;
  byId.reserve(m_curSceneData->m_saveables.size());
  // emplace leaves an existing key untouched, and records with an empty id are left out of the
  // map.
  for (const SharedRecord<SaveObjectData>& record : m_curSceneData->m_saveables)
    if (!record.ptr->id.empty()) byId.emplace(record.ptr->id, record.ptr);  // the first of an id stays
  return byId;
}

void PtdPersister::SetObjectData(SaveObjectDataPtr data) {
  if (!m_curSceneData) {
    engine::Log::Warning("ptd persister: an object record was given before any scene was selected");
    return;
  }
  // No check for duplicates: a second record with the same id is appended but GetObjectData keeps
  // returning the first, so a rebuild has to start with ClearSaveables.
  if (data) m_curSceneData->m_saveables.emplace_back(std::move(data));
}

void PtdPersister::ClearSaveables() {
  // Only the list's share of each record is released; records still held by their objects live on.
  if (m_curSceneData) m_curSceneData->m_saveables.clear();
}

}  // namespace vantrel::pretend
