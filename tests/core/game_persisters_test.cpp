#include "core/game_persisters.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/json_data_serializer.h"
#include "core/persister.h"
#include "core/vantrel_engine.h"
#include "core_test_app.h"
#include "engine/data_folder.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/no_free_file_descriptors.h"
#include "engine/node.h"
#include "engine/quit_signals.h"

namespace {

using coretest::TestApp;
using vantrel::GamePersisters;
using vantrel::IDataSerializer;

using CallLog = std::vector<std::string>;

struct ToyRecord {
  int32_t m_count = 3;
  std::string m_name = "duck";
  bool m_sound = true;
  float m_volume = 1.0f;
  std::vector<int32_t> m_levels;

  void Reflect(engine::Fields& f) {
    f.Field("m_count", m_count);
    f.Field("m_name", m_name);
    f.Field("m_sound", m_sound);
    f.Field("m_volume", m_volume);
    f.Field("m_levels", m_levels);
  }
};
constexpr const char* kToyDefaults =
    R"({"m_count":3,"m_name":"duck","m_sound":true,"m_volume":1.0,"m_levels":[]})";

struct SettingsRecord {
  std::string m_language = "en";
  void Reflect(engine::Fields& f) { f.Field("m_language", m_language); }
};

// The persister pattern of the game: load, or create the defaults and write them at once.
template <class Record>
class RecordPersister : public engine::Behaviour, public vantrel::IPersister<Record> {
 public:
  RecordPersister(CallLog* log, std::string label, std::string file)
      : m_log(log), m_label(std::move(label)), m_file(std::move(file)) {}

  void Init(IDataSerializer& serializer) override {
    Note("init");
    serializer.LoadOrCreate(data, m_file, m_label + " doesnt exist, create new");
  }
  void RetryUnreadFile(IDataSerializer& serializer) override { serializer.RetryUnread(data, m_file); }
  void StartPersister(GamePersisters& persisters) override {
    Note("start");
    startedBy = &persisters;
  }
  void Save(IDataSerializer& serializer) override {
    Note("save");
    serializer.Save(data, m_file);
  }
  void Reset(IDataSerializer&) override {
    Note("reset");
    data = Record{};
  }

  Record data;
  GamePersisters* startedBy = nullptr;

 private:
  void Note(const std::string& what) {
    if (m_log) m_log->push_back(m_label + "." + what);
  }
  CallLog* m_log;
  std::string m_label;
  std::string m_file;
};

class ToyPersister : public RecordPersister<ToyRecord> {
  QF_BEHAVIOUR(ToyPersister)

 public:
  explicit ToyPersister(CallLog* log = nullptr) : RecordPersister(log, "toy", "toy.txt") {}
};

class SettingsPersister : public RecordPersister<SettingsRecord> {
  QF_BEHAVIOUR(SettingsPersister)

 public:
  explicit SettingsPersister(CallLog* log = nullptr) : RecordPersister(log, "settings", "settings.txt") {}
};

// A persister type that no test configures.
class UnusedPersister : public RecordPersister<SettingsRecord> {
  QF_BEHAVIOUR(UnusedPersister)

 public:
  UnusedPersister() : RecordPersister(nullptr, "unused", "unused.txt") {}
};

class PersistersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_t.Content("build.json", R"({ "scenes": ["scene"] })");
    m_t.Content("scenes/scene.json", R"({ "nodes": [ { "prefab": "prefabs/engine" } ] })");
  }

  // The system node carries an inactive branch with the settings persister, then the toy persister:
  // hierarchy order is settings, toy.
  GamePersisters& StartSystem() {
    engine::App& app = m_t.app();
    engine::Node* root = app.world().CreateRoot("GamePersisters");
    auto* system = root->AddBehaviour<GamePersisters>();
    engine::Node* off = root->AddChild("Off");
    off->SetActive(false);
    m_settings = off->AddChild("Settings")->AddBehaviour<SettingsPersister>(&m_log);
    m_toy = root->AddChild("Toy")->AddBehaviour<ToyPersister>(&m_log);
    system->InitSystem();
    return *system;
  }

  // A second run of the game over the same data folder.
  GamePersisters& Restart() {
    m_t.Stop();
    m_log.clear();
    m_t.Start();
    return StartSystem();
  }

  // The warnings that name `file`.
  static size_t WarningsNaming(const engine::LogCapture& capture, const std::string& file) {
    size_t n = 0;
    for (const engine::LogLine& l : capture.Lines())
      n += l.level == engine::LogLevel::Warning && l.text.find(file) != std::string::npos;
    return n;
  }
  bool FileHas(const std::string& file, const std::string& fragment) const {
    return m_t.DataFile(file).value_or("").find(fragment) != std::string::npos;
  }

  TestApp m_t;
  CallLog m_log;
  ToyPersister* m_toy = nullptr;
  SettingsPersister* m_settings = nullptr;
};

TEST_F(PersistersTest, FirstRunWithAnEmptyFolderWritesEveryPersistersDefaults) {
  engine::LogCapture capture;
  m_t.Start();
  GamePersisters& system = StartSystem();
  EXPECT_EQ(m_log, (CallLog{"settings.init", "toy.init", "settings.start", "toy.start"}));
  EXPECT_EQ(m_t.DataFile("toy.txt"), std::optional<std::string>(kToyDefaults));
  EXPECT_EQ(m_t.DataFile("settings.txt"), std::optional<std::string>(R"({"m_language":"en"})"));
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Info, "toy doesnt exist, create new"));
  EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 0u);
  EXPECT_EQ(m_toy->startedBy, &system);
  EXPECT_EQ(system.Persisters().size(), 2u);
}

TEST_F(PersistersTest, ChangesAreWrittenOnlyBySaveAllAndReadBackOnTheNextRun) {
  m_t.Start();
  StartSystem();
  m_toy->data.m_count = -7;
  Restart();
  EXPECT_EQ(m_toy->data.m_count, 3);  // changed in memory only: the file still holds the defaults

  m_toy->data.m_count = -7;
  m_toy->data.m_name = "tab\t\"quoted\" \xc3\xa9";
  m_toy->data.m_sound = false;
  m_toy->data.m_volume = 0.25f;
  m_toy->data.m_levels = {4, 5};
  m_settings->data.m_language = "ar";
  m_log.clear();
  m_t.app().world().FindRoot("GamePersisters")->GetBehaviour<GamePersisters>()->SaveAll();
  EXPECT_EQ(m_log, (CallLog{"settings.save", "toy.save"}));

  engine::LogCapture capture;
  Restart();
  EXPECT_FALSE(capture.Contains("doesnt exist"));
  EXPECT_EQ(m_toy->data.m_count, -7);
  EXPECT_EQ(m_toy->data.m_name, "tab\t\"quoted\" \xc3\xa9");
  EXPECT_FALSE(m_toy->data.m_sound);
  EXPECT_FLOAT_EQ(m_toy->data.m_volume, 0.25f);
  EXPECT_EQ(m_toy->data.m_levels, (std::vector<int32_t>{4, 5}));
  EXPECT_EQ(m_settings->data.m_language, "ar");
}

TEST_F(PersistersTest, MissingKeysKeepDefaultsAndUnknownKeysAreIgnored) {
  m_t.Data("toy.txt", R"({"m_name":"cat","m_extra":{"deep":[1,{"x":null}]},"m_levels":[9]})");
  engine::LogCapture capture;
  m_t.Start();
  StartSystem();
  EXPECT_EQ(m_toy->data.m_name, "cat");
  EXPECT_EQ(m_toy->data.m_count, 3);
  EXPECT_EQ(m_toy->data.m_levels, std::vector<int32_t>{9});
  EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 0u);
  EXPECT_FALSE(m_t.DataExists("toy.txt.broken-1"));
}

struct DamagedCase {
  const char* label;
  std::string text;
};

class DamagedFileTest : public PersistersTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedFileTest, IsKeptAsideLoggedAndReplacedByDefaults) {
  const DamagedCase& c = GetParam();
  m_t.Data("toy.txt", c.text);
  engine::LogCapture capture;
  m_t.Start();
  StartSystem();

  EXPECT_EQ(m_t.DataFile("toy.txt.broken-1"), std::optional<std::string>(c.text));
  EXPECT_EQ(m_t.DataFile("toy.txt"), std::optional<std::string>(kToyDefaults));
  EXPECT_EQ(m_toy->data.m_count, 3);
  EXPECT_EQ(m_toy->data.m_name, "duck");
  bool named = false;
  for (const engine::LogLine& l : capture.Lines())
    named = named || (l.level == engine::LogLevel::Warning && l.text.find("toy.txt ") != std::string::npos &&
                      l.text.find("toy.txt.broken-1") != std::string::npos);
  EXPECT_TRUE(named) << "no warning names both the file and its new name";
  EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0u);
  // The other persister's good file is untouched.
  EXPECT_FALSE(m_t.DataExists("settings.txt.broken-1"));
}

INSTANTIATE_TEST_SUITE_P(Persisters, DamagedFileTest,
                         ::testing::Values(DamagedCase{"NotJson", "hello"}, DamagedCase{"Empty", ""},
                                           DamagedCase{"Truncated", R"({"m_count":5,"m_name":"du)"},
                                           DamagedCase{"TruncatedObject", R"({"m_count":5,"m_levels":[1,2)"},
                                           DamagedCase{"ArrayRoot", "[1,2]"}, DamagedCase{"NumberRoot", "12"},
                                           DamagedCase{"BadUtf8", "{\"m_name\":\"\xff\xfe\"}"},
                                           DamagedCase{"TrailingGarbage", R"({"m_count":1} x)"}),
                         [](const ::testing::TestParamInfo<DamagedCase>& info) {
                           return std::string(info.param.label);
                         });

// A file that is JSON but has fields that cannot be read: it is kept aside as a whole file is, but
// every other field loads; the readable part is in place at once, and one warning names every bad
// field.
struct BadFieldCase {
  const char* label;
  std::string text;
  std::string loaded;  // the record as loaded, written out (and the file written back)
  std::vector<std::string> badFields;
};

class BadFieldTest : public PersistersTest, public ::testing::WithParamInterface<BadFieldCase> {};

TEST_P(BadFieldTest, OnlyTheBadFieldsTakeTheirDefaults) {
  const BadFieldCase& c = GetParam();
  m_t.Data("toy.txt", c.text);
  engine::LogCapture capture;
  m_t.Start();
  StartSystem();

  EXPECT_EQ(engine::ToJson(m_toy->data), c.loaded);
  EXPECT_EQ(m_t.DataFile("toy.txt.broken-1"), std::optional<std::string>(c.text));
  EXPECT_EQ(m_t.DataFile("toy.txt"), std::optional<std::string>(c.loaded));
  EXPECT_FALSE(capture.Contains("toy doesnt exist"));
  // One warning tells of the fields (the data folder has its own line for the move).
  std::vector<std::string> fieldWarnings;
  for (const engine::LogLine& l : capture.Lines())
    if (l.level == engine::LogLevel::Warning && l.text.find("field ") != std::string::npos)
      fieldWarnings.push_back(l.text);
  ASSERT_EQ(fieldWarnings.size(), 1u);
  const std::string& warning = fieldWarnings.front();
  EXPECT_NE(warning.find("toy.txt "), std::string::npos) << warning;
  EXPECT_NE(warning.find("toy.txt.broken-1"), std::string::npos) << warning;
  for (const std::string& field : c.badFields)
    EXPECT_NE(warning.find("field " + field + ":"), std::string::npos)
        << field << " not named in: " << warning;

  // The next start reads the written-back part cleanly.
  engine::LogCapture again;
  Restart();
  EXPECT_EQ(engine::ToJson(m_toy->data), c.loaded);
  EXPECT_EQ(again.Count(engine::LogLevel::Warning), 0u);
  EXPECT_FALSE(m_t.DataExists("toy.txt.broken-2"));
}

INSTANTIATE_TEST_SUITE_P(
    Persisters, BadFieldTest,
    ::testing::Values(
        BadFieldCase{"WrongType",
                     R"({"m_count":"five","m_name":"cat","m_levels":[7]})",
                     R"({"m_count":3,"m_name":"cat","m_sound":true,"m_volume":1.0,"m_levels":[7]})",
                     {"m_count"}},
        BadFieldCase{"WrongTypeInAList",
                     R"({"m_count":5,"m_levels":[1,"two",3]})",
                     R"({"m_count":5,"m_name":"duck","m_sound":true,"m_volume":1.0,"m_levels":[1,0,3]})",
                     {"m_levels[1]"}},
        BadFieldCase{"NotAList",
                     R"({"m_levels":{"a":1},"m_sound":false})",
                     R"({"m_count":3,"m_name":"duck","m_sound":false,"m_volume":1.0,"m_levels":[]})",
                     {"m_levels"}},
        BadFieldCase{"OutOfRange",
                     R"({"m_count":99999999999,"m_name":"cat"})",
                     R"({"m_count":3,"m_name":"cat","m_sound":true,"m_volume":1.0,"m_levels":[]})",
                     {"m_count"}},
        BadFieldCase{"FractionForInteger",
                     R"({"m_count":2.5,"m_sound":false})",
                     R"({"m_count":3,"m_name":"duck","m_sound":false,"m_volume":1.0,"m_levels":[]})",
                     {"m_count"}},
        BadFieldCase{"FloatOutOfRange",
                     R"({"m_volume":1e300,"m_count":5})",
                     R"({"m_count":5,"m_name":"duck","m_sound":true,"m_volume":1.0,"m_levels":[]})",
                     {"m_volume"}},
        BadFieldCase{"ThreeBad",
                     R"({"m_count":"five","m_name":7,"m_sound":1,"m_volume":0.5,"m_levels":[2]})",
                     R"({"m_count":3,"m_name":"duck","m_sound":true,"m_volume":0.5,"m_levels":[2]})",
                     {"m_count", "m_name", "m_sound"}}),
    [](const ::testing::TestParamInfo<BadFieldCase>& info) { return std::string(info.param.label); });
// A file that is there but cannot be read may hold everything a child has done. It is left as it is:
// the game runs on defaults in memory, says so once, and writes nothing over it until a scene change
// reads it after all. Only a file that is absent is created new.
TEST_F(PersistersTest, AFileThatCannotBeReadIsNeverWrittenOver) {
  const std::string progress =
      R"({"m_count":42,"m_name":"whale","m_sound":false,"m_volume":0.5,"m_levels":[1]})";
  enum class Fault { IoError, PermissionDenied, NoFreeFileDescriptor, NoReadPermission, FolderInItsPlace };
  struct Case {
    const char* label;
    Fault fault;
  };
  std::vector<Case> cases = {{"I/O error (injected)", Fault::IoError},
                             {"permission denied (injected)", Fault::PermissionDenied},
                             {"no free file descriptor", Fault::NoFreeFileDescriptor},
                             {"a folder in its place", Fault::FolderInItsPlace}};
  if (::geteuid() != 0)
    cases.push_back({"no read permission", Fault::NoReadPermission});  // root reads anyway

  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    m_t.Stop();
    coretest::fs::remove_all(m_t.dataDir());
    if (c.fault == Fault::FolderInItsPlace)
      coretest::fs::create_directories(m_t.dataDir() / "toy.txt" / "inside");
    else
      m_t.Data("toy.txt", progress);
    m_t.Start();
    engine::DataFolder& files = m_t.app().files();
    // The fault is on only while `step` runs (a folder in the file's place stays until it is removed).
    auto withFault = [&](const std::function<void()>& step) {
      std::optional<enginetest::NoFreeFileDescriptors> exhausted;
      if (c.fault == Fault::IoError) files.SetReadFailureForTest(EIO);
      if (c.fault == Fault::PermissionDenied) files.SetReadFailureForTest(EACCES);
      if (c.fault == Fault::NoReadPermission)
        coretest::fs::permissions(m_t.dataDir() / "toy.txt", coretest::fs::perms::none);
      if (c.fault == Fault::NoFreeFileDescriptor) exhausted.emplace();
      step();
      exhausted.reset();
      files.SetReadFailureForTest(std::nullopt);
      if (c.fault == Fault::NoReadPermission)
        coretest::fs::permissions(m_t.dataDir() / "toy.txt", coretest::fs::perms::owner_all);
    };

    engine::LogCapture capture;
    GamePersisters* system = nullptr;
    withFault([&] { system = &StartSystem(); });
    EXPECT_EQ(m_toy->data.m_count, 3);  // defaults in memory
    EXPECT_FALSE(capture.Contains("toy doesnt exist"));
    EXPECT_EQ(WarningsNaming(capture, "toy.txt"), 1u);

    // Saves, and a retry that still cannot read it, leave the file alone and say nothing more.
    m_toy->data.m_count = 7;
    system->SaveAll();
    withFault([&] {
      system->OnChangeScene(1);
      system->SaveAll();
    });
    EXPECT_EQ(m_toy->data.m_count, 7);
    if (c.fault == Fault::FolderInItsPlace) {
      EXPECT_TRUE(coretest::fs::is_directory(m_t.dataDir() / "toy.txt" / "inside"));
    } else {
      EXPECT_EQ(m_t.DataFile("toy.txt"), progress);
    }
    EXPECT_EQ(WarningsNaming(capture, "toy.txt"), 1u);

    // The next scene change that can read it brings the saved progress back; from then on it is saved.
    if (c.fault == Fault::FolderInItsPlace) {
      coretest::fs::remove_all(m_t.dataDir() / "toy.txt");  // now absent: created from what is in memory
      system->OnChangeScene(2);
      EXPECT_EQ(m_toy->data.m_count, 7);
      EXPECT_TRUE(FileHas("toy.txt", R"("m_count":7,)"));
      continue;
    }
    system->OnChangeScene(2);
    EXPECT_EQ(m_toy->data.m_count, 42);
    EXPECT_EQ(m_toy->data.m_name, "whale");
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Info, "toy.txt has been read after all"));
    m_toy->data.m_count = 43;
    system->SaveAll();
    EXPECT_TRUE(FileHas("toy.txt", R"("m_count":43,"m_name":"whale")"));
  }
}

// A damaged file is kept aside before anything new takes its name; when it cannot be moved aside,
// nothing takes its name.
TEST_F(PersistersTest, ADamagedFileThatCannotBeMovedAsideIsNotReplaced) {
  const std::string damaged = R"({"m_count":5,"m_name":"du)";
  m_t.Data("toy.txt", damaged);
  m_t.Start();
  m_t.app().files().SetMoveAsideFailureForTest(EROFS);
  engine::LogCapture capture;
  GamePersisters& system = StartSystem();
  EXPECT_EQ(m_toy->data.m_name, "duck");
  EXPECT_FALSE(capture.Contains("toy doesnt exist"));
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "cannot be moved aside"));
  m_toy->data.m_count = 8;
  system.SaveAll();
  system.OnChangeScene(1);
  system.SaveAll();
  EXPECT_EQ(m_t.DataFile("toy.txt"), damaged);
  EXPECT_FALSE(m_t.DataExists("toy.txt.broken-1"));
  EXPECT_EQ(WarningsNaming(capture, "toy.txt"), 1u);

  // Once it can be moved, it is kept aside and the record in memory takes its place.
  m_t.app().files().SetMoveAsideFailureForTest(std::nullopt);
  system.OnChangeScene(2);
  EXPECT_EQ(m_t.DataFile("toy.txt.broken-1"), damaged);
  EXPECT_TRUE(FileHas("toy.txt", R"("m_count":8,)"));
}

// A copy of the game started while another one runs on the same folder plays, but never writes:
// not its defaults, not its saves, not a damaged file moved aside.
TEST_F(PersistersTest, ASecondCopyOnTheSameFolderRunsWithoutSaving) {
  m_t.Data("settings.txt", "{broken");
  engine::DataFolder firstCopy(m_t.dataDir().string());
  ASSERT_TRUE(firstCopy.Write("first.txt", "the first copy runs"));
  engine::LogCapture capture;
  m_t.Start();
  GamePersisters& system = StartSystem();
  m_toy->data.m_count = 9;
  system.SaveAll();
  EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 2u);  // the folder in use, the damaged file
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "in use by another copy of the game"));
  EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0u);
  EXPECT_FALSE(m_t.DataExists("toy.txt"));
  EXPECT_EQ(m_t.DataFile("settings.txt"), std::optional<std::string>("{broken"));
  EXPECT_FALSE(m_t.DataExists("settings.txt.broken-1"));
  EXPECT_EQ(m_toy->data.m_count, 9);  // it plays on in memory
}

TEST_F(PersistersTest, ASaveThatFailsPartWayLeavesTheOldFileReadable) {
  m_t.Start();
  GamePersisters& system = StartSystem();
  m_toy->data.m_count = 5;
  system.SaveAll();
  const std::optional<std::string> good = m_t.DataFile("toy.txt");
  ASSERT_TRUE(good);

  m_toy->data.m_count = 9;
  m_toy->data.m_name = "a much longer name than before";
  m_t.app().files().SetWriteFailureAfterForTest(4);
  engine::LogCapture capture;
  system.SaveAll();
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "toy.txt"));
  EXPECT_EQ(m_t.DataFile("toy.txt"), good);
  m_t.app().files().SetWriteFailureAfterForTest(std::nullopt);

  Restart();
  EXPECT_EQ(m_toy->data.m_count, 5);
  EXPECT_EQ(m_toy->data.m_name, "duck");
}

// A save file over the parser's cap (sparse, so it costs the test nothing) is told by its size, never
// read into memory, and set aside like any other file that cannot be used.
TEST_F(PersistersTest, ASaveFileOverTheCapIsSetAsideWithoutBeingRead) {
  m_t.Data("toy.txt", "{}");
  std::error_code ec;
  const uintmax_t size = uintmax_t{64} << 20;
  std::filesystem::resize_file(m_t.dataDir() / "toy.txt", size, ec);
  if (ec) GTEST_SKIP() << "no sparse file here: " << ec.message();
  engine::LogCapture capture;
  m_t.Start();
  StartSystem();
  EXPECT_EQ(std::filesystem::file_size(m_t.dataDir() / "toy.txt.broken-1", ec), size);
  EXPECT_EQ(m_t.DataFile("toy.txt"), std::optional<std::string>(kToyDefaults));
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning,
                               "too large: 67108864 bytes, more than the 16777216-byte cap"));
  std::filesystem::remove(m_t.dataDir() / "toy.txt.broken-1", ec);
}

TEST_F(PersistersTest, GetPersisterFindsConfiguredTypesOnly) {
  m_t.Start();
  GamePersisters& system = StartSystem();
  EXPECT_EQ(system.GetPersister<ToyPersister>(), m_toy);
  EXPECT_EQ(system.GetPersister<SettingsPersister>(), m_settings);
  EXPECT_EQ(system.GetPersister<vantrel::IPersister<ToyRecord>>(), m_toy);
  EXPECT_EQ(system.GetPersister<UnusedPersister>(), nullptr);
  EXPECT_EQ(system.GetPersister<vantrel::IPersister<int>>(), nullptr);
}

TEST_F(PersistersTest, ResetPersistersResetsEveryPersisterInOrderWithoutWriting) {
  m_t.Start();
  GamePersisters& system = StartSystem();
  m_toy->data.m_count = 11;
  m_log.clear();
  system.ResetPersisters();
  EXPECT_EQ(m_log, (CallLog{"settings.reset", "toy.reset"}));
  EXPECT_EQ(m_toy->data.m_count, 3);
}

TEST(JsonDataSerializer, ExistsDeleteAndRefusedNames) {
  TestApp t;
  t.Content("build.json", R"({ "scenes": [] })");
  engine::App& app = t.Start();
  vantrel::JsonDataSerializer serializer(app.files());
  SettingsRecord record;
  record.m_language = "jp";
  EXPECT_FALSE(serializer.Exists("settings.txt"));
  ASSERT_TRUE(serializer.Save(record, "settings.txt"));
  EXPECT_TRUE(serializer.Exists("settings.txt"));
  EXPECT_EQ(serializer.Load<SettingsRecord>("settings.txt")->m_language, "jp");

  engine::LogCapture capture;
  serializer.Delete("settings.txt");
  serializer.Delete("settings.txt");  // already gone: nothing happens
  EXPECT_FALSE(serializer.Exists("settings.txt"));
  EXPECT_FALSE(serializer.Load<SettingsRecord>("settings.txt").has_value());
  EXPECT_EQ(capture.Lines().size(), 0u);

  // Names that would leave the data folder are refused (and logged), never written.
  EXPECT_FALSE(serializer.Save(record, "../escape.txt"));
  EXPECT_FALSE(serializer.Load<SettingsRecord>("../escape.txt").has_value());
  EXPECT_FALSE(coretest::fs::exists(t.dataDir().parent_path() / "escape.txt"));
  EXPECT_GE(capture.Count(engine::LogLevel::Error), 1u);
}

// Registers persister type P under `name`, made with `log` (null: unlogged).
template <class P>
void RegisterPersister(const char* name, CallLog* log) {
  engine::TypeRegistry::Global().Add(
      name, [log] { return std::make_unique<P>(log); },
      [](const engine::Behaviour* b) { return dynamic_cast<const P*>(b) != nullptr; });
}

// Content for a run through the engine: one scene per name in the build order, each carrying the
// engine prefab, whose persistence system holds `persisters` (its children, as JSON).
void WriteEngineContent(TestApp& t, const std::vector<std::string>& scenes, const std::string& persisters) {
  std::string order;
  for (const std::string& scene : scenes) {
    order += (order.empty() ? "\"" : ", \"") + scene + "\"";
    t.Content("scenes/" + scene + ".json", R"({ "nodes": [ { "prefab": "prefabs/engine" } ] })");
  }
  t.Content("build.json", R"({ "scenes": [)" + order + "] }");
  t.Content("prefabs/engine.json", R"({ "root": { "name": "VantrelEngine", "behaviours": [
      { "type": "VantrelEngine", "m_systemTemplates": ["prefabs/systems/persisters"] } ] } })");
  t.Content("prefabs/systems/persisters.json", R"({ "root": { "name": "GamePersisters",
      "behaviours": [ { "type": "GamePersisters" } ], "children": [ )" +
                                                   persisters + " ] } }");
}

// Through the engine: the persistence system is a system template whose children are persisters.
TEST(GamePersistersInEngine, EveryFileIsLoadedBeforeAnySystemStarts) {
  TestApp t;
  CallLog log;
  RegisterPersister<ToyPersister>("ToyPersister", &log);
  WriteEngineContent(t, {"scene"},
                     R"({ "name": "Toy", "active": false, "behaviours": [ { "type": "ToyPersister" } ] })");
  engine::App& app = t.Start();
  ASSERT_TRUE(app.scenes().LoadSceneNow("scene"));
  app.RunFrame();
  auto* system = vantrel::VantrelEngine::Instance()->GetSystem<GamePersisters>();
  ASSERT_NE(system, nullptr);
  EXPECT_NE(system->GetPersister<ToyPersister>(), nullptr);
  EXPECT_EQ(log, (CallLog{"toy.init", "toy.start"}));
  EXPECT_EQ(t.DataFile("toy.txt"), std::optional<std::string>(kToyDefaults));
}

// Every way the game ends saves every persister exactly once, after the frame that ends it, with
// what was changed in memory since the last save.
enum class Ending { QuitEvent, Sigterm, Sigint, QuitCall, FrameLimit };

class GameEndTest : public ::testing::TestWithParam<Ending> {};

TEST_P(GameEndTest, SavesEveryPersisterOnce) {
  TestApp t;
  CallLog log;
  RegisterPersister<ToyPersister>("ToyPersister", &log);
  RegisterPersister<SettingsPersister>("SettingsPersister", &log);
  WriteEngineContent(t, {"scene"},
                     R"({ "name": "Toy", "behaviours": [ { "type": "ToyPersister" } ] },
                        { "name": "Settings", "behaviours": [ { "type": "SettingsPersister" } ] })");

  const engine::QuitSignals signals;  // as the executables install them
  engine::QuitOnSignalInput input(t.backend().input);
  engine::App& app = t.Start(&input);
  ASSERT_TRUE(app.scenes().LoadSceneNow("scene"));
  app.RunFrame();
  auto* system = vantrel::VantrelEngine::Instance()->GetSystem<GamePersisters>();
  system->GetPersister<ToyPersister>()->data.m_count = 42;
  system->GetPersister<SettingsPersister>()->data.m_language = "fr";
  log.clear();

  const Ending ending = GetParam();
  if (ending == Ending::QuitEvent) t.backend().input.Quit(t.backend().input.NextFrame() + 2);
  if (ending == Ending::Sigterm) std::raise(SIGTERM);
  if (ending == Ending::Sigint) std::raise(SIGINT);
  if (ending == Ending::QuitCall) app.Quit();  // what the exit panel's quit button does
  const int frames = app.Run(ending == Ending::FrameLimit ? 5 : 100);
  if (ending == Ending::FrameLimit) {
    EXPECT_EQ(log, CallLog{});  // nothing is saved while the game runs
    app.End();                  // the executable's loop has reached its frame limit
  } else {
    EXPECT_LT(frames, 5);
  }
  EXPECT_EQ(log, (CallLog{"toy.save", "settings.save"}));
  EXPECT_NE(t.DataFile("toy.txt").value_or("").find(R"("m_count":42)"), std::string::npos);
  EXPECT_EQ(t.DataFile("settings.txt"), std::optional<std::string>(R"({"m_language":"fr"})"));

  // Ending again, or frames run after the end, save nothing more.
  app.End();
  app.RunFrame();
  EXPECT_EQ(log, (CallLog{"toy.save", "settings.save"}));
  t.Stop();
  EXPECT_EQ(log, (CallLog{"toy.save", "settings.save"}));
}

std::string EndingName(const ::testing::TestParamInfo<Ending>& info) {
  constexpr const char* kNames[] = {"QuitEvent", "Sigterm", "Sigint", "QuitCall", "FrameLimit"};
  return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(GamePersistersInEngine, GameEndTest,
                         ::testing::Values(Ending::QuitEvent, Ending::Sigterm, Ending::Sigint,
                                           Ending::QuitCall, Ending::FrameLimit),
                         EndingName);

// Through the engine: the retry happens at a real scene change, before the new scene starts.
TEST(GamePersistersInEngine, AFileThatCouldNotBeReadIsReadAtTheNextSceneChange) {
  TestApp t;
  RegisterPersister<ToyPersister>("ToyPersister", nullptr);
  WriteEngineContent(t, {"scene", "next"},
                     R"({ "name": "Toy", "behaviours": [ { "type": "ToyPersister" } ] })");
  const std::string progress =
      R"({"m_count":42,"m_name":"whale","m_sound":true,"m_volume":1.0,"m_levels":[]})";
  t.Data("toy.txt", progress);
  engine::App& app = t.Start();
  engine::LogCapture capture;
  app.files().SetReadFailureForTest(EIO);
  ASSERT_TRUE(app.scenes().LoadSceneNow("scene"));
  app.RunFrame();
  auto* system = vantrel::VantrelEngine::Instance()->GetSystem<GamePersisters>();
  ASSERT_NE(system, nullptr);
  ToyPersister* toy = system->GetPersister<ToyPersister>();
  EXPECT_EQ(toy->data.m_count, 3);
  system->SaveAll();
  EXPECT_EQ(t.DataFile("toy.txt"), progress);

  app.files().SetReadFailureForTest(std::nullopt);
  ASSERT_TRUE(app.scenes().LoadSceneNow("next"));
  EXPECT_EQ(toy->data.m_count, 42);
  EXPECT_EQ(toy->data.m_name, "whale");
  EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 1u);
}

}  // namespace
