#pragma once
// Realistic saved content that changes from save to save, numbered by a generation: the settings,
// achievements and scene records of the pretend-play file and the puzzle's best score all follow from
// the number, so a file read back can be checked to hold exactly one generation, whole.

#include <cstdint>
#include <memory>
#include <string>

#include "core/game_persisters.h"
#include "core/json_data_serializer.h"
#include "engine/json_fields.h"
#include "game/blocks/blocks_persister.h"
#include "pretend/core/ptd_persister.h"
#include "pretend/core/save_object_data.h"

namespace savetest {

inline const char* LanguageOf(int32_t generation) {
  static const char* const kLanguages[] = {"en", "de", "fr", "es", "it", "pt",
                                           "ru", "ar", "ja", "ko", "zh", "tr"};
  return kLanguages[static_cast<uint32_t>(generation) % 12];
}

// Fills the pretend-play record with generation `generation`: a few hundred object records in a
// handful of scenes, so a save is several kilobytes and takes many write calls' worth of time.
inline void FillPtd(vantrel::pretend::PtdPersisterData& data, int32_t generation) {
  data = vantrel::pretend::PtdPersisterData{};
  data.m_language = LanguageOf(generation);
  data.m_soundVolume = static_cast<float>(generation % 11) / 10.0f;
  data.m_bgmVolume = static_cast<float>((generation + 5) % 11) / 10.0f;
  // The hearts stay within the tasks achieved (the achievements system resets any other count).
  for (int32_t i = 0; i < generation % 7; ++i)
    data.m_achievements.Achieved.push_back("star_" + std::to_string(i));
  data.m_achievements.Heart = generation % 7;
  for (int32_t s = 0; s < 4; ++s) {
    auto scene = std::make_shared<vantrel::pretend::SceneData>("scene_" + std::to_string(s));
    for (int32_t o = 0; o < 40 + generation % 13; ++o) {
      auto object = std::make_shared<vantrel::pretend::SaveObjectData>("obj_" + std::to_string(o));
      object->AddPair({"x", std::to_string(generation * 3 + o)});
      if (s == 0 && o == 0) object->AddPair({"generation", std::to_string(generation)});
      object->AddPair({"name", "duck \xc3\xa9 " + std::to_string(generation)});
      scene->m_saveables.emplace_back(std::move(object));
    }
    data.m_sceneData.emplace_back(std::move(scene));
  }
}

// The generation a pretend-play record holds whole, or -1 when its parts disagree (a mix of two saves).
inline int32_t GenerationOf(vantrel::pretend::PtdPersisterData& data) {
  if (data.m_sceneData.empty() || data.m_sceneData.front().ptr->m_saveables.empty()) return -1;
  const vantrel::pretend::KVData* pair =
      data.m_sceneData.front().ptr->m_saveables.front().ptr->TryGetPair("generation");
  if (!pair) return -1;
  int32_t generation = -1;
  try {
    generation = std::stoi(pair->v);
  } catch (...) {
    return -1;
  }
  vantrel::pretend::PtdPersisterData expected;
  FillPtd(expected, generation);
  return engine::ToJson(data) == engine::ToJson(expected) ? generation : -1;
}

// Puts generation `generation` into every persister the game has (in memory; SaveAll writes it).
inline void Apply(vantrel::GamePersisters& persisters, int32_t generation) {
  if (auto* ptd = persisters.GetPersister<vantrel::pretend::PtdPersister>()) FillPtd(ptd->Data(), generation);
  if (auto* blocks = persisters.GetPersister<quenfold::blocks::BlocksPersister>())
    blocks->SetHighScore(generation);
}

// The generation a saved file holds, read with the game's own loader: -1 when the file cannot be
// used, has a field that does not read, or mixes two generations. Files of other records answer -2.
inline int32_t GenerationInFile(const std::string& name, const std::string& text) {
  const engine::JsonLimits limits;
  if (name == vantrel::pretend::PtdPersister::kFileName) {
    vantrel::pretend::PtdPersisterData data;
    const auto read = vantrel::JsonDataSerializer::ReadRecordText(
        text, [&data](engine::Fields& f) { data.Reflect(f); }, limits);
    return read.whole() ? GenerationOf(data) : -1;
  }
  if (name == quenfold::blocks::BlocksPersister::GetPath()) {
    quenfold::blocks::GameData data;
    data.high = -1;
    const auto read = vantrel::JsonDataSerializer::ReadRecordText(
        text, [&data](engine::Fields& f) { data.Reflect(f); }, limits);
    return read.whole() ? data.high : -1;
  }
  return -2;
}

}  // namespace savetest
