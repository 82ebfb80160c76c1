// Saving and loading a persisted record the size of a large save file: the record is written as JSON
// through its field list, stored atomically in the data folder, read back, parsed and read into a
// fresh record. Target: at most 6 ms for the whole round trip (a scene change on a cheap phone must
// not stall on it).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/data_folder.h"
#include "engine/fields.h"
#include "engine/json.h"

namespace {

using engine::Fields;

// Shaped like the pretend objects' save data: one record per object, its state kept as text fields.
struct SavedObject {
  std::string m_id, m_pos, m_rot, m_scale, m_state, m_fill, m_colour, m_layer, m_owner, m_time;
  void Reflect(Fields& f) {
    f.Field("id", m_id);
    f.Field("pos", m_pos);
    f.Field("rot", m_rot);
    f.Field("scale", m_scale);
    f.Field("state", m_state);
    f.Field("fill", m_fill);
    f.Field("colour", m_colour);
    f.Field("layer", m_layer);
    f.Field("owner", m_owner);
    f.Field("time", m_time);
  }
};

struct SaveFile {
  int32_t m_version = 1;
  std::vector<SavedObject> m_objects;
  void Reflect(Fields& f) {
    f.Field("m_version", m_version);
    f.Field("m_objects", m_objects);
  }
};

constexpr int kObjects = 5000;
constexpr int kValuesPerObject = 10;

SaveFile MakeSaveFile() {
  SaveFile file;
  file.m_objects.resize(kObjects);
  for (int i = 0; i < kObjects; ++i) {
    SavedObject& o = file.m_objects[static_cast<size_t>(i)];
    auto n = [i](int k) { return std::to_string((i * 31 + k * 7) % 1000); };
    o.m_id = "obj" + std::to_string(i);
    o.m_pos = n(1) + "," + n(2);
    o.m_rot = n(3);
    o.m_scale = "1";
    o.m_state = "idle";
    o.m_fill = n(4);
    o.m_colour = "#ffcc00";
    o.m_layer = n(5);
    o.m_owner = "";
    o.m_time = n(6);
  }
  return file;
}

std::filesystem::path MakeTempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quenfold-bench-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) std::abort();
  return pattern;
}

void BM_PersistRoundTrip(benchmark::State& state) {
  SaveFile original = MakeSaveFile();
  const std::filesystem::path dir = MakeTempFolder();
  engine::DataFolder folder(dir.string());
  size_t bytes = 0;
  engine::JsonDocument doc;  // kept between loads, as the game keeps its loader's document
  for (auto _ : state) {
    engine::JsonWriter writer;
    writer.Reserve(bytes + 1024);
    engine::WriteFields(writer, [&](Fields& f) { original.Reflect(f); });
    bytes = writer.text().size();
    if (!folder.Write("save.json", writer.text())) state.SkipWithError("write failed");

    std::optional<std::string> text = folder.Read("save.json");
    std::string error;
    if (!text || !doc.Parse(*text, {}, error)) {
      state.SkipWithError("read or parse failed");
      break;
    }
    SaveFile loaded;
    engine::JsonReadReport report;
    engine::ReadRecord(doc.root(), loaded, report);
    if (!report.errors.empty() || loaded.m_objects.size() != original.m_objects.size()) {
      state.SkipWithError("read back a different record");
      break;
    }
    benchmark::DoNotOptimize(loaded);
  }
  state.counters["record_bytes"] = static_cast<double>(bytes);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_PersistRoundTrip)->Unit(benchmark::kMillisecond);

// The steps alone, to tell where the time goes.
void BM_StepWriteJson(benchmark::State& state) {
  SaveFile original = MakeSaveFile();
  size_t bytes = 0;
  for (auto _ : state) {
    engine::JsonWriter writer;
    writer.Reserve(bytes + 1024);
    engine::WriteFields(writer, [&](Fields& f) { original.Reflect(f); });
    bytes = writer.text().size();
    benchmark::DoNotOptimize(writer.text().data());
  }
}
BENCHMARK(BM_StepWriteJson)->Unit(benchmark::kMillisecond);

void BM_StepFileWriteRead(benchmark::State& state) {
  const std::string text = engine::ToJson(*std::make_unique<SaveFile>(MakeSaveFile()));
  const std::filesystem::path dir = MakeTempFolder();
  engine::DataFolder folder(dir.string());
  for (auto _ : state) {
    if (!folder.Write("save.json", text)) state.SkipWithError("write failed");
    std::optional<std::string> back = folder.Read("save.json");
    benchmark::DoNotOptimize(back);
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_StepFileWriteRead)->Unit(benchmark::kMillisecond);

void BM_StepParse(benchmark::State& state) {
  const std::string text = engine::ToJson(*std::make_unique<SaveFile>(MakeSaveFile()));
  engine::JsonDocument doc;
  for (auto _ : state) {
    std::string error;
    if (!doc.Parse(text, {}, error)) state.SkipWithError("parse failed");
  }
}
BENCHMARK(BM_StepParse)->Unit(benchmark::kMillisecond);

void BM_StepReadFields(benchmark::State& state) {
  const std::string text = engine::ToJson(*std::make_unique<SaveFile>(MakeSaveFile()));
  engine::JsonDocument doc;
  std::string error;
  if (!doc.Parse(text, {}, error)) std::abort();
  for (auto _ : state) {
    SaveFile loaded;
    engine::JsonReadReport report;
    engine::ReadRecord(doc.root(), loaded, report);
    benchmark::DoNotOptimize(loaded);
  }
}
BENCHMARK(BM_StepReadFields)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  {
    SaveFile file = MakeSaveFile();
    const std::string text = engine::ToJson(file);
    std::printf("persisted record: %d objects x %d values, %zu bytes (%.0f KB)\n", kObjects, kValuesPerObject,
                text.size(), static_cast<double>(text.size()) / 1024.0);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
