/*
 * Runs PtdPersister against a real folder on disk and checks the text of ptddata.txt, the log
 * lines and the state in memory. The fixture gives each test an empty directory, a DataFolder over
 * it and a JsonDataSerializer over that folder. A test that needs an earlier save writes the file
 * first, then calls Init, and selects a scene with SetSceneData before it asks for that scene's
 * object records. The format test near the end leaves the persister out and sends a filled
 * PtdPersisterData straight through the serializer, so the exact text is pinned apart from the
 * persister's own rules.
 */
#include "pretend/core/ptd_persister.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/json_data_serializer.h"
#include "engine/data_folder.h"
#include "engine/log.h"
#include "engine/no_free_file_descriptors.h"

namespace {

using namespace vantrel::pretend;

// The folder and the serializer are held by pointer because they can be built only once the
// directory exists, and because a test may replace the serializer midway to imitate a new start.
// Members are destroyed in reverse order, so the serializer goes before the folder it was built
// on.
class PtdPersisterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The running test's name is part of the path, so two tests of this fixture running at the
    // same time do not share a directory.
    m_dir = std::filesystem::temp_directory_path() /
            ("quenfold_ptd_persister_" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // A run that was aborted never reached TearDown; its leftover file would turn a first-run test
    // into a test of loading.
    std::filesystem::remove_all(m_dir);
    std::filesystem::create_directories(m_dir);
    m_folder = std::make_unique<engine::DataFolder>(m_dir.string());
    m_serializer = std::make_unique<vantrel::JsonDataSerializer>(*m_folder);
  }
  void TearDown() override { std::filesystem::remove_all(m_dir); }

  // A missing file reads as a marker text, so a comparison fails with a readable message instead
  // of touching an empty optional.
  std::string FileText() { return m_folder->Read("ptddata.txt").value_or("<missing>"); }

  std::filesystem::path m_dir;
  std::unique_ptr<engine::DataFolder> m_folder;
  std::unique_ptr<vantrel::JsonDataSerializer> m_serializer;
};

// Compared as a whole, so field order and number style (1.0, not 1) count as part of the format. A
// field added to the saved data has to be added here too.
constexpr const char* kDefaultFile =
    R"({"m_language":"en","m_soundVolume":1.0,"m_bgmVolume":1.0,"m_kioskMode":false,"m_sceneData":[],)"
    R"("m_records":{"id":"rec","kv":[]},"m_processedRecords":{"id":"processed_rec","kv":[]},)"
    R"("m_achievements":{"Achieved":[],"Gifts":[],"Heart":0}})";

TEST_F(PtdPersisterTest, FirstRunWritesTheDefaultsAtOnce) {
  engine::LogCapture capture;
  PtdPersister p;
  p.Init(*m_serializer);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Info, "ptd data doesnt exist, create new"));
  EXPECT_EQ(FileText(), kDefaultFile);
  EXPECT_EQ(p.Language(), "en");
  // The temporary record exists in memory from the start, but its id does not occur in the default
  // text compared above.
  EXPECT_EQ(p.GetTemp().id, "temporary");
  EXPECT_EQ(p.CurrentSceneData(), nullptr);
}

TEST_F(PtdPersisterTest, ABrokenFileIsKeptAsideAndReplacedByDefaults) {
  // The text breaks off inside the first scene entry, after a complete language value. That value
  // is not salvaged: the language below is "en", not "fr".
  ASSERT_TRUE(m_folder->Write("ptddata.txt", R"({"m_language":"fr","m_sceneData":[{"m_sceneId":)"));
  engine::LogCapture capture;
  PtdPersister p;
  p.Init(*m_serializer);
  EXPECT_EQ(p.Language(), "en");
  EXPECT_EQ(FileText(), kDefaultFile);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Info, "ptd data doesnt exist, create new"));
  // The broken text is still there under another name.
  bool keptAside = false;
  // The backup's name is left open here. The search takes any other file that still holds the
  // quoted language from the broken text.
  for (const auto& entry : std::filesystem::directory_iterator(m_dir)) {
    if (entry.path().filename() == "ptddata.txt") continue;
    keptAside = keptAside || m_folder->Read(entry.path().filename().string()).value_or("").find("\"fr\"") !=
                                 std::string::npos;
  }
  EXPECT_TRUE(keptAside);
}

// One mistyped value (a volume as text, a pair's value as a number) costs only that value: every
// scene, the records and the settings that read cleanly are there.
TEST_F(PtdPersisterTest, ABadFieldResetsOnlyThatField) {
  // Holds three bad values: text where the sound volume needs a number, the bare number -40 where
  // a pair needs text, and 1e12, which is above the 32-bit limit of 2147483647.
  const std::string text = R"({"m_language":"fr","m_soundVolume":"loud","m_bgmVolume":0.5,"m_sceneData":[
    {"m_sceneId":"bath","m_saveables":[{"id":"boat","kv":[{"k":"x","v":"-150"},{"k":"y","v":-40}]}]},
    {"m_sceneId":"shop","m_saveables":[{"id":"apple","kv":[{"k":"x","v":"12"}]}]}],
    "m_records":{"id":"rec","kv":[{"k":"bubbles","v":"3"}]},
    "m_achievements":{"Achieved":["first_bath"],"Gifts":[],"Heart":1e12}})";
  ASSERT_TRUE(m_folder->Write("ptddata.txt", text));
  engine::LogCapture capture;
  PtdPersister p;
  p.Init(*m_serializer);

  EXPECT_EQ(p.Language(), "fr");
  EXPECT_FLOAT_EQ(p.SoundVolume(), 1.0f);  // the bad one: its default
  EXPECT_FLOAT_EQ(p.BGMVolume(), 0.5f);
  EXPECT_EQ(p.AchievementHeart(), 0);  // out of range for a 32-bit integer: its default
  EXPECT_EQ(p.Achievements(), std::vector<std::string>{"first_bath"});
  int value = 0;
  EXPECT_TRUE(p.GetRecord().TryGetInt("bubbles", value));
  EXPECT_EQ(value, 3);
  p.SetSceneData("bath");
  ASSERT_NE(p.GetObjectData("boat"), nullptr);
  EXPECT_TRUE(p.GetObjectData("boat")->TryGetInt("x", value));
  EXPECT_EQ(value, -150);
  // The pair y lost its value, so it no longer reads as an integer, while its neighbour x in the
  // same record still gives -150.
  EXPECT_FALSE(p.GetObjectData("boat")->TryGetInt("y", value));
  p.SetSceneData("shop");
  ASSERT_NE(p.GetObjectData("apple"), nullptr);
  EXPECT_TRUE(p.GetObjectData("apple")->TryGetInt("x", value));
  EXPECT_EQ(value, 12);

  EXPECT_FALSE(capture.Contains("ptd data doesnt exist"));
  // One warning names every bad field (the data folder has its own line for the move).
  std::vector<std::string> fieldWarnings;
  for (const engine::LogLine& l : capture.Lines())
    if (l.level == engine::LogLevel::Warning && l.text.find("field ") != std::string::npos)
      fieldWarnings.push_back(l.text);
  ASSERT_EQ(fieldWarnings.size(), 1u);
  // Paths count from zero: the boat is saveable 0 of scene 0, and its y is pair 1.
  for (const char* field : {"m_soundVolume", "m_sceneData[0].m_saveables[0].kv[1].v", "m_achievements.Heart"})
    EXPECT_NE(fieldWarnings.front().find(std::string("field ") + field + ":"), std::string::npos)
        << field << " not named in: " << fieldWarnings.front();
  // The text is moved aside unchanged even though most of it loaded, so the three rejected values
  // are not lost with the next save.
  EXPECT_EQ(m_folder->Read("ptddata.txt.broken-1"), std::optional<std::string>(text));
}

// Every scene the child played is in this file: when it cannot be read at start it is left alone,
// the game plays on defaults, and the next scene change that can read it brings it all back.
TEST_F(PtdPersisterTest, AFileThatCannotBeReadIsKeptAndReadAtALaterSceneChange) {
  const std::string saved =
      R"({"m_language":"fr","m_sceneData":[{"m_sceneId":"bath","m_saveables":[{"id":"duck","kv":[]}]}]})";
  // An injected I/O error and a real lack of descriptors must both count as unreadable, not as
  // missing. Taken as missing, the file would be replaced by defaults and the saved scenes would
  // be gone.
  for (const bool realFault : {false, true}) {
    SCOPED_TRACE(realFault ? "no free file descriptor" : "I/O error (injected)");
    std::filesystem::remove(m_dir / "ptddata.txt");
    ASSERT_TRUE(m_folder->Write("ptddata.txt", saved));
    m_serializer = std::make_unique<vantrel::JsonDataSerializer>(*m_folder);  // a fresh start
    engine::LogCapture capture;
    PtdPersister p;
    {
      // The optional lets one scope serve both faults. The descriptors are given back at the
      // closing brace, before FileText has to open the file again.
      std::optional<enginetest::NoFreeFileDescriptors> exhausted;
      if (realFault)
        exhausted.emplace();
      else
        m_folder->SetReadFailureForTest(EIO);
      p.Init(*m_serializer);
      p.SetSceneData("bath");
      p.SetObjectData(std::make_shared<SaveObjectData>("sponge"));
      p.Save(*m_serializer);
      p.RetryUnreadFile(*m_serializer);  // still cannot be read
    }
    m_folder->SetReadFailureForTest(std::nullopt);
    EXPECT_EQ(p.Language(), "en");
    EXPECT_FALSE(capture.Contains("ptd data doesnt exist"));
    // The failed Init, the Save that wrote nothing and the failed retry together leave a single
    // warning.
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 1u);
    // The fault is over, but memory still holds defaults, so Save must go on leaving the file
    // alone until a retry has really read it.
    p.Save(*m_serializer);
    EXPECT_EQ(FileText(), saved);

    p.RetryUnreadFile(*m_serializer);
    EXPECT_EQ(p.Language(), "fr");
    EXPECT_EQ(p.CurrentSceneData(), nullptr);  // the scene that starts next selects the file's entry
    p.SetSceneData("bath");
    EXPECT_NE(p.GetObjectData("duck"), nullptr);
    EXPECT_EQ(p.GetObjectData("sponge"), nullptr);
    // After the successful read saving is allowed again, and what it writes carries the file's
    // language and not the default.
    p.Save(*m_serializer);
    EXPECT_NE(FileText().find(R"("m_language":"fr")"), std::string::npos);
  }
}

TEST_F(PtdPersisterTest, ScenesAreSelectedByIdIgnoringCaseTheLastMatchWinning) {
  // Both entries match "Bath" and differ in x, so the value 2 proves that the later one was
  // chosen.
  ASSERT_TRUE(m_folder->Write("ptddata.txt", R"({"m_sceneData":[
    {"m_sceneId":"bath","m_saveables":[{"id":"sponge","kv":[{"k":"x","v":"1"}]}]},
    {"m_sceneId":"BATH","m_saveables":[{"id":"sponge","kv":[{"k":"x","v":"2"}]}]}]})"));
  PtdPersister p;
  p.Init(*m_serializer);
  p.SetSceneData("Bath");
  SaveObjectDataPtr sponge = p.GetObjectData("SPONGE");
  ASSERT_NE(sponge, nullptr);
  int x = 0;
  ASSERT_TRUE(sponge->TryGetInt("x", x));
  EXPECT_EQ(x, 2);
  EXPECT_EQ(p.GetObjectData(""), nullptr);
  EXPECT_EQ(p.GetObjectData("duck"), nullptr);

  p.SetSceneData("shop");  // unknown: appended
  // Two entries from the file plus the appended one; the two that differ only by case are not
  // merged on loading.
  EXPECT_EQ(p.Data().m_sceneData.size(), 3u);
  EXPECT_EQ(p.CurrentSceneData()->m_sceneId, "shop");
  EXPECT_EQ(p.GetObjectData("sponge"), nullptr);
}

TEST_F(PtdPersisterTest, GetObjectDataNeverMatchesAnEmptyId) {
  PtdPersister p;
  p.Init(*m_serializer);
  EXPECT_EQ(p.GetObjectData("x"), nullptr);  // no current scene
  p.SetSceneData("bath");
  // A record with an empty id really is stored, so the null below comes from the lookup rule and
  // not from an empty list.
  p.SetObjectData(std::make_shared<SaveObjectData>(""));
  EXPECT_EQ(p.GetObjectData(""), nullptr);
}

TEST_F(PtdPersisterTest, SavingWritesTheSameRecordObjectsTheObjectsHold) {
  PtdPersister p;
  p.Init(*m_serializer);
  p.SetSceneData("bath");
  auto record = std::make_shared<SaveObjectData>("sponge");
  p.SetObjectData(record);
  // The persister shares the record instead of copying it, so a pair added after SetObjectData
  // still reaches the file. The number 5 is stored as the text "5".
  record->InsertPair(KVData("x", 5));  // written after being handed over
  p.GetTemp().InsertPair(KVData("t", 1));
  p.GetRecord().InsertPair(KVData("r", 1));
  p.SetLanguage("ar");
  p.Save(*m_serializer);
  const std::string text = FileText();
  EXPECT_NE(text.find(R"({"m_sceneId":"bath","m_saveables":[{"id":"sponge","kv":[{"k":"x","v":"5"}]}]})"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find(R"("m_records":{"id":"rec","kv":[{"k":"r","v":"1"}]})"), std::string::npos) << text;
  EXPECT_EQ(text.find("temporary"), std::string::npos);
  EXPECT_NE(text.find(R"("m_language":"ar")"), std::string::npos);

  PtdPersister again;
  again.Init(*m_serializer);
  EXPECT_EQ(again.Language(), "ar");
  // The temporary pair t was never written, so a second persister starts with an empty temporary
  // record.
  EXPECT_EQ(again.GetTemp().Count(), 0u);
  again.SetSceneData("bath");
  ASSERT_NE(again.GetObjectData("sponge"), nullptr);
  EXPECT_EQ(again.GetObjectData("sponge")->kv.at(0).v, "5");
}

TEST_F(PtdPersisterTest, FlushForgetsScenesAndRecordsButKeepsSettingsAndTheCurrentEntry) {
  PtdPersister p;
  p.Init(*m_serializer);
  p.SetSoundVolume(0.25f);
  p.Achievements().push_back("task1");
  p.SetAchievementHeart(3);
  p.SetSceneData("bath");
  p.SetObjectData(std::make_shared<SaveObjectData>("sponge"));
  p.GetRecord().InsertPair(KVData("r", 1));
  p.GetProcessedRecord().InsertPair(KVData("p", 1));
  p.FlushSaveObjects();
  EXPECT_TRUE(p.Data().m_sceneData.empty());
  EXPECT_EQ(p.GetRecord().Count(), 0u);
  // The records lose their pairs but keep their ids, which are written to the file along with
  // them.
  EXPECT_EQ(p.GetRecord().id, "rec");
  EXPECT_EQ(p.GetProcessedRecord().id, "processed_rec");
  EXPECT_EQ(p.GetProcessedRecord().Count(), 0u);
  EXPECT_FLOAT_EQ(p.SoundVolume(), 0.25f);
  EXPECT_EQ(p.Achievements(), std::vector<std::string>{"task1"});
  EXPECT_EQ(p.AchievementHeart(), 3);
  // The old scene entry is still current until the next selection.
  ASSERT_NE(p.CurrentSceneData(), nullptr);
  // Flushing empties the list but does not drop the separately held current entry, so objects of
  // the running scene can still find their records.
  EXPECT_NE(p.GetObjectData("sponge"), nullptr);
}

}  // namespace

namespace {

// Two scenes of objects with the pairs objects write, values that need escaping or are not ASCII,
// an empty value and fractional volumes: the file's exact text is its format.
PtdPersisterData FilledRecord() {
  PtdPersisterData data;
  data.m_language = "ar";
  // 0.8 has no exact float form; the expected text demands the short 0.8 and not the digits of the
  // nearest float.
  data.m_soundVolume = 0.8f;
  data.m_bgmVolume = 0.25f;
  for (const char* scene : {"bath", "kitchen"}) {
    auto entry = std::make_shared<SceneData>(scene);
    for (int i = 0; i < 2; ++i) {
      auto record = std::make_shared<SaveObjectData>(std::string(scene) + "_" + std::to_string(i));
      // The index is added to x, so record 0 of each scene has -120 and record 1 has -119, which
      // would reveal two records being swapped.
      record->InsertPair(KVData("x", -120 + i));
      record->InsertPair(KVData("y", 4567));
      record->InsertPair(KVData("parent", ""));
      record->InsertPair(KVData("active0", "1"));
      entry->m_saveables.emplace_back(record);
    }
    data.m_sceneData.emplace_back(entry);
  }
  data.m_sceneData[1].ptr->m_saveables[1].ptr->AddPair(KVData("note", "say \"hi\"\n\tthen \\ go"));
  // These are raw UTF-8 bytes. The space after the last escape also ends it, since a hex escape
  // takes in as many hex digits as follow.
  data.m_sceneData[1].ptr->m_saveables[1].ptr->AddPair(KVData("name", "\xD8\xA8\xD8\xB7\xD8\xA9 duck"));
  data.m_records.AddPair(KVData("visited", 3));
  data.m_achievements.Achieved = {"first_bath"};
  data.m_achievements.Heart = 2;
  return data;
}

}  // namespace

TEST_F(PtdPersisterTest, TheFileTextOfAFilledRecordStaysTheSameOnEverySave) {
  // The byte escapes sit in an ordinary literal between raw ones, because a raw literal would keep
  // the backslashes as text.
  const std::string expected =
      R"({"m_language":"ar","m_soundVolume":0.8,"m_bgmVolume":0.25,"m_kioskMode":false,"m_sceneData":[)"
      R"({"m_sceneId":"bath","m_saveables":[)"
      R"({"id":"bath_0","kv":[{"k":"x","v":"-120"},{"k":"y","v":"4567"},{"k":"parent","v":""},{"k":"active0","v":"1"}]},)"
      R"({"id":"bath_1","kv":[{"k":"x","v":"-119"},{"k":"y","v":"4567"},{"k":"parent","v":""},{"k":"active0","v":"1"}]}]},)"
      R"({"m_sceneId":"kitchen","m_saveables":[)"
      R"({"id":"kitchen_0","kv":[{"k":"x","v":"-120"},{"k":"y","v":"4567"},{"k":"parent","v":""},{"k":"active0","v":"1"}]},)"
      R"({"id":"kitchen_1","kv":[{"k":"x","v":"-119"},{"k":"y","v":"4567"},{"k":"parent","v":""},{"k":"active0","v":"1"},)"
      R"({"k":"note","v":"say \"hi\"\n\tthen \\ go"},{"k":"name","v":")"
      "\xD8\xA8\xD8\xB7\xD8\xA9 duck"
      R"("}]}]}],)"
      R"("m_records":{"id":"rec","kv":[{"k":"visited","v":"3"}]},"m_processedRecords":{"id":"processed_rec","kv":[]},)"
      R"("m_achievements":{"Achieved":["first_bath"],"Gifts":[],"Heart":2}})";
  PtdPersisterData data = FilledRecord();
  // Twice through one serializer (whatever it keeps between saves must not leak into the next
  // text), then once more after a load, which must read back the very same record.
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(m_serializer->Save(data, "ptddata.txt"));
    EXPECT_EQ(FileText(), expected) << "save " << round;
  }
  std::optional<PtdPersisterData> loaded = m_serializer->Load<PtdPersisterData>("ptddata.txt");
  ASSERT_TRUE(loaded.has_value());
  ASSERT_TRUE(m_serializer->Save(*loaded, "ptddata.txt"));
  EXPECT_EQ(FileText(), expected);
  // A smaller record after a larger one: nothing of the larger text is left over.
  PtdPersisterData empty;
  ASSERT_TRUE(m_serializer->Save(empty, "ptddata.txt"));
  EXPECT_EQ(FileText(), kDefaultFile);
}
