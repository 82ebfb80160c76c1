// Saving and loading the game's real save file: the pretend-play record (PtdPersisterData) with its
// scene entries, each a list of saveable object records of key/value text pairs with the keys the
// objects write (position, parent, place among siblings, component switches...), about 700 KB of
// JSON. Written and read the way the game does it: through the game's serializer
// (JsonDataSerializer) into the data folder, whose write is atomic and flushed to disk (fsync).
//
// BM_SaveFileWriteFsyncLoad: one save (record to JSON text, temporary file written, fsync, renamed
// over "ptddata.txt") and one load (file read, parsed, read into a fresh record). Target: at most
// 4 ms together.
// The BM_Step* benchmarks time the parts of that round trip alone, to tell where the time goes.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/json_data_serializer.h"
#include "engine/data_folder.h"
#include "engine/fields.h"
#include "engine/json.h"
#include "pretend/core/ptd_persister.h"
#include "pretend/core/save_keys.h"
#include "scratch_folder.h"

namespace {

using vantrel::pretend::KVData;
using vantrel::pretend::PtdPersister;
using vantrel::pretend::PtdPersisterData;
using vantrel::pretend::SaveKeys;
using vantrel::pretend::SaveObjectData;
using vantrel::pretend::SceneData;
using vantrel::pretend::SharedRecord;

constexpr const char* kScenes[] = {"bath",   "kitchen", "shop",   "bedroom",
                                   "garden", "doctor",  "school", "park"};
constexpr int kObjectsPerScene = 355;

std::string Key(std::string_view key) {
  return std::string(key);
}

// One object's record as the pretend objects write it: position in whole units, holder, whether it
// lay under the main root, its place among its siblings, one switch per active component, and for
// some objects what their components keep (sticking, arrays, the last tween, the tap index).
std::shared_ptr<SaveObjectData> MakeObjectRecord(const std::string& scene, int i) {
  auto record = std::make_shared<SaveObjectData>(scene + "_obj_" + std::to_string(i));
  auto n = [i](int k) { return static_cast<int64_t>((i * 37 + k * 101) % 1800) - 900; };
  record->InsertPair(KVData(Key(SaveKeys::PosX), n(1)));
  record->InsertPair(KVData(Key(SaveKeys::PosY), n(2)));
  record->InsertPair(
      KVData(Key(SaveKeys::Parent), i % 5 == 0 ? scene + "_obj_" + std::to_string(i / 5) : ""));
  record->InsertPair(KVData(Key(SaveKeys::InMainRoot), i % 5 == 0 ? 0 : 1));
  record->InsertPair(KVData(Key(SaveKeys::SiblingIndex), i % 60));
  for (int c = 0; c < 3; ++c)
    record->InsertPair(KVData("active" + std::to_string(c), (i + c) % 3 ? "1" : "0"));
  if (i % 4 == 0)
    record->InsertPair(KVData(Key(SaveKeys::StickToOther), scene + "_obj_" + std::to_string(i + 1)));
  if (i % 6 == 0) {
    record->AddPair(KVData(Key(SaveKeys::ArrayableKey), "colour"));
    record->AddPair(KVData(Key(SaveKeys::ArrayableValue), "#ffcc00"));
  }
  if (i % 3 == 0) record->InsertPair(KVData(Key(SaveKeys::LastPlayedTween), "wobble"));
  if (i % 7 == 0) record->InsertPair(KVData(Key(SaveKeys::TappableIndex), i % 4));
  return record;
}

PtdPersisterData MakeSaveFile() {
  PtdPersisterData data;
  data.m_language = "en";
  data.m_soundVolume = 0.8f;
  data.m_bgmVolume = 0.5f;
  for (const char* scene : kScenes) {
    auto entry = std::make_shared<SceneData>(scene);
    for (int i = 0; i < kObjectsPerScene; ++i) entry->m_saveables.emplace_back(MakeObjectRecord(scene, i));
    data.m_sceneData.emplace_back(std::move(entry));
  }
  for (int i = 0; i < 40; ++i) {
    data.m_records.AddPair(KVData("visited_" + std::to_string(i), i));
    data.m_processedRecords.AddPair(KVData("gift_" + std::to_string(i), "1"));
  }
  data.m_achievements.Achieved = {"first_bath", "shopkeeper", "chef"};
  data.m_achievements.Gifts = {"duck", "boat"};
  data.m_achievements.Heart = 7;
  return data;
}

std::string SaveFileText(PtdPersisterData& data) {
  engine::JsonWriter writer;
  engine::WriteFields(writer, [&](engine::Fields& f) { data.Reflect(f); });
  return std::string(writer.text());
}

size_t ObjectCount(const PtdPersisterData& data) {
  size_t n = 0;
  for (const SharedRecord<SceneData>& scene : data.m_sceneData) n += scene.ptr->m_saveables.size();
  return n;
}

// The game's serializer on a data folder of this process's own.
struct SaveFolder {
  bench::ScratchFolder scratch{"quenfold-persist-bench"};
  engine::DataFolder folder{scratch.path().string()};
  vantrel::JsonDataSerializer serializer{folder};
};

void BM_SaveFileWriteFsyncLoad(benchmark::State& state) {
  PtdPersisterData original = MakeSaveFile();
  const size_t objects = ObjectCount(original);
  SaveFolder save;
  for (auto _ : state) {
    if (!save.serializer.Save(original, PtdPersister::kFileName)) {
      state.SkipWithError("save failed");
      break;
    }
    vantrel::LoadStatus status = vantrel::LoadStatus::Absent;
    std::optional<PtdPersisterData> loaded =
        save.serializer.Load<PtdPersisterData>(PtdPersister::kFileName, status);
    if (!loaded || ObjectCount(*loaded) != objects) {
      state.SkipWithError("loaded a different record");
      break;
    }
    benchmark::DoNotOptimize(loaded);
  }
  const double bytes = static_cast<double>(SaveFileText(original).size());
  state.counters["file_bytes"] = bytes;
  state.SetBytesProcessed(static_cast<int64_t>(static_cast<double>(state.iterations()) * bytes));
}
BENCHMARK(BM_SaveFileWriteFsyncLoad)->Unit(benchmark::kMillisecond);

// The record turned into JSON text, in a buffer kept between saves as the serializer keeps its own.
void BM_StepSaveFileToJson(benchmark::State& state) {
  PtdPersisterData original = MakeSaveFile();
  std::string buffer;
  for (auto _ : state) {
    engine::JsonWriter writer;
    writer.Adopt(std::move(buffer));
    engine::WriteFields(writer, [&](engine::Fields& f) { original.Reflect(f); });
    benchmark::DoNotOptimize(writer.text().data());
    buffer = writer.Take();
  }
}
BENCHMARK(BM_StepSaveFileToJson)->Unit(benchmark::kMillisecond);

// The text written atomically with fsync, then read back whole into a buffer kept between loads,
// with the parser's padding after it, as the serializer reads it.
void BM_StepFileWriteFsyncRead(benchmark::State& state) {
  PtdPersisterData original = MakeSaveFile();
  const std::string text = SaveFileText(original);
  SaveFolder save;
  std::string buffer;
  for (auto _ : state) {
    if (!save.folder.Write(PtdPersister::kFileName, text)) state.SkipWithError("write failed");
    engine::FileBytes back = save.folder.ReadFileInto(PtdPersister::kFileName, buffer, engine::kJsonPadding);
    if (back.contents.size() != text.size()) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(back);
  }
}
BENCHMARK(BM_StepFileWriteFsyncRead)->Unit(benchmark::kMillisecond);

// The text parsed where it lies (padding after it, as the file is read) and read into a fresh
// record, as a load does after reading the file.
void BM_StepParseAndReadSaveFile(benchmark::State& state) {
  PtdPersisterData original = MakeSaveFile();
  std::string padded = SaveFileText(original);
  const size_t size = padded.size();
  padded.resize(size + engine::kJsonPadding);
  const std::string_view text(padded.data(), size);
  engine::JsonDocument doc;  // kept between loads, as the serializer keeps its own
  for (auto _ : state) {
    PtdPersisterData loaded;
    const auto result = vantrel::JsonDataSerializer::ReadPaddedRecordText(
        text, [&](engine::Fields& f) { loaded.Reflect(f); }, engine::JsonLimits{}, doc);
    if (!result.whole()) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(loaded);
  }
}
BENCHMARK(BM_StepParseAndReadSaveFile)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  {
    PtdPersisterData data = MakeSaveFile();
    const std::string text = SaveFileText(data);
    std::printf("save file: %zu scenes, %zu object records, %zu bytes (%.0f KB)\n", data.m_sceneData.size(),
                ObjectCount(data), text.size(), static_cast<double>(text.size()) / 1024.0);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
