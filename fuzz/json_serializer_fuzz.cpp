// Fuzzes the load path of persisted records: arbitrary bytes are parsed and read into a record shaped
// like the game's saves (numbers of every width, text, flags, lists, nested records and lists of
// them, vectors, colours and an enum). Every input also goes once through a real data folder, so a
// damaged file is moved aside as the game would do it. A record that was read must write and read
// back to the same text.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json_data_serializer.h"
#include "engine/data_folder.h"
#include "engine/json.h"
#include "engine/log.h"

namespace {

enum class Mood { Happy, Sleepy, Hungry };
constexpr engine::EnumEntry kMoodNames[] = {{"Happy", 0}, {"Sleepy", 1}, {"Hungry", 2}};
[[maybe_unused]] std::span<const engine::EnumEntry> EnumEntriesOf(Mood) {
  return kMoodNames;
}

struct KvRecord {
  std::string m_key;
  std::string m_value;
  void Reflect(engine::Fields& f) {
    f.Field("m_key", m_key);
    f.Field("m_value", m_value);
  }
};

struct ObjectRecord {
  std::string m_id;
  engine::Vec2 m_position;
  engine::Vec3 m_scale{1.0f, 1.0f, 1.0f};
  bool m_isVisible = true;
  int32_t m_siblingIndex = 0;
  std::vector<KvRecord> m_kvs;
  void Reflect(engine::Fields& f) {
    f.Field("m_id", m_id);
    f.Field("m_position", m_position);
    f.Field("m_scale", m_scale);
    f.Field("m_isVisible", m_isVisible);
    f.Field("m_siblingIndex", m_siblingIndex);
    f.Field("m_kvs", m_kvs);
  }
};

struct SettingsRecord {
  bool m_isSoundOn = true;
  bool m_isMusicOn = true;
  float m_volume = 1.0f;
  std::string m_language = "en";
  Mood m_mood = Mood::Happy;
  engine::Color m_tint;
  void Reflect(engine::Fields& f) {
    f.Field("m_isSoundOn", m_isSoundOn);
    f.Field("m_isMusicOn", m_isMusicOn);
    f.Field("m_volume", m_volume);
    f.Field("m_language", m_language);
    f.Field("m_mood", m_mood);
    f.Field("m_tint", m_tint);
  }
};

struct SaveRecord {
  int32_t m_version = 1;
  int64_t m_playTime = 0;
  double m_score = 0.0;
  SettingsRecord m_settings;
  std::vector<ObjectRecord> m_objects;
  std::vector<std::string> m_unlocked;
  std::vector<std::vector<int32_t>> m_grid;
  void Reflect(engine::Fields& f) {
    f.Field("m_version", m_version);
    f.Field("m_playTime", m_playTime);
    f.Field("m_score", m_score);
    f.Field("m_settings", m_settings);
    f.Field("m_objects", m_objects);
    f.Field("m_unlocked", m_unlocked);
    f.Field("m_grid", m_grid);
  }
};

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

std::string g_dir;

vantrel::JsonDataSerializer::ReadResult ReadText(std::string_view text, SaveRecord& record) {
  return vantrel::JsonDataSerializer::ReadRecordText(
      text, [&](engine::Fields& f) { record.Reflect(f); }, engine::JsonLimits{});
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string pattern = (std::filesystem::temp_directory_path() / "quenfold_fuzz_XXXXXX").string();
  if (!::mkdtemp(pattern.data())) std::abort();
  g_dir = pattern;
  std::atexit([] { std::filesystem::remove_all(g_dir); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::LogCapture capture;

  // A record read whole or in part (its bad fields at their defaults) writes text that reads back
  // whole, to the same text.
  SaveRecord record;
  const vantrel::JsonDataSerializer::ReadResult read = ReadText(text, record);
  if (read.usable) {
    const std::string written = engine::ToJson(record);
    SaveRecord again;
    Check(ReadText(written, again).whole());
    Check(engine::ToJson(again) == written);
  }

  // The same bytes as a file in the data folder.
  {
    std::ofstream out(g_dir + "/save.txt", std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  engine::DataFolder folder(g_dir);
  vantrel::JsonDataSerializer serializer(folder);
  const std::optional<SaveRecord> loaded = serializer.Load<SaveRecord>("save.txt");
  Check(loaded.has_value() == read.usable);
  // A damaged file (wholly or in some fields) is kept aside, never left in place or lost; what could
  // be read of it is in place at once.
  Check(loaded.has_value() == folder.Exists("save.txt"));
  Check(read.whole() != folder.Exists("save.txt.broken-1"));
  if (loaded && !read.whole()) Check(folder.Read("save.txt") == engine::ToJson(record));
  folder.Delete("save.txt");
  folder.Delete("save.txt.broken-1");
  return 0;
}
