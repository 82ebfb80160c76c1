// The real game's saves under failing file operations: every call a save makes to the operating
// system (open, write, fsync, close, rename) is failed in turn with each of the errors a child's
// device gives (a full disk, an I/O error, a permission, a read-only file system). The game must keep
// running, say so in one line, and keep the last good save of every file on disk.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "app/game_types.h"
#include "core/vantrel_engine.h"
#include "engine/app.h"
#include "engine/data_folder.h"
#include "engine/log.h"
#include "engine/type_registry.h"
#include "platform/headless/headless_backend.h"
#include "support/save_generations.h"

namespace scenetest {
namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

// Every file at the top of `dir` but the lock file, by name.
Files FilesIn(const fs::path& dir) {
  Files files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_regular_file() || name == engine::DataFolder::kLockFileName) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    files[name] = text.str();
  }
  return files;
}

class GameOnDataFolder {
 public:
  explicit GameOnDataFolder(fs::path data) : m_data(std::move(data)) {
    quenfold::RegisterGameTypes(engine::TypeRegistry::Global());
    engine::AppConfig config;
    config.contentDir = QUENFOLD_CONTENT_DIR;
    config.dataDir = m_data.string();
    m_app = std::make_unique<engine::App>(config, m_backend.Backends());
    m_app->scenes().LoadSceneNow("menu");
    m_app->Run(2);
  }
  engine::App& app() { return *m_app; }
  vantrel::GamePersisters& persisters() {
    return *vantrel::VantrelEngine::Instance()->GetSystem<vantrel::GamePersisters>();
  }

 private:
  fs::path m_data;
  platform::headless::HeadlessBackend m_backend;
  std::unique_ptr<engine::App> m_app;
};

class FileFaults : public ::testing::Test {
 protected:
  FileFaults() : m_data(fs::temp_directory_path() / ("quenfold_faults_" + std::to_string(getpid()))) {
    fs::remove_all(m_data);
  }
  ~FileFaults() override { fs::remove_all(m_data); }
  fs::path m_data;
};

TEST_F(FileFaults, EveryFailedCallOfASaveKeepsTheLastGoodSaveAndIsSaidInOneLine) {
  GameOnDataFolder game(m_data);
  engine::DataFolder& folder = game.app().files();
  int32_t generation = 1;
  savetest::Apply(game.persisters(), generation);
  game.persisters().SaveAll();

  // How many calls one save of every persister makes.
  const size_t before = folder.FileCallsForTest();
  savetest::Apply(game.persisters(), ++generation);
  game.persisters().SaveAll();
  const size_t callsPerSave = folder.FileCallsForTest() - before;
  ASSERT_GE(callsPerSave, 10u);  // two files, five calls each at least

  size_t survived = 0, total = 0;
  for (const int error : {ENOSPC, EIO, EACCES, EROFS}) {
    for (size_t call = 1; call <= callsPerSave; ++call) {
      SCOPED_TRACE(std::string(std::strerror(error)) + ", call " + std::to_string(call));
      ++total;
      const Files lastGood = FilesIn(m_data);
      savetest::Apply(game.persisters(), ++generation);
      engine::LogCapture log;
      folder.SetInjectedFaultForTest(
          engine::DataFolder::InjectedFault{folder.FileCallsForTest() + call, error});
      game.persisters().SaveAll();
      folder.SetInjectedFaultForTest(std::nullopt);
      game.app().Run(3);  // the game plays on

      EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
      EXPECT_TRUE(log.Contains(engine::LogLevel::Error, std::strerror(error)));
      EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the previous file is kept"));
      const Files now = FilesIn(m_data);
      ASSERT_EQ(now.size(), lastGood.size()) << "a temporary file was left behind, or a file lost";
      size_t kept = 0;
      bool whole = true;
      for (const auto& [name, text] : now) {
        ASSERT_TRUE(lastGood.count(name)) << name;
        if (savetest::GenerationInFile(name, text) == -2) continue;  // a file whose content does not change
        if (text == lastGood.at(name)) {
          ++kept;
          continue;
        }
        whole = whole && savetest::GenerationInFile(name, text) == generation;
        EXPECT_EQ(savetest::GenerationInFile(name, text), generation) << name;
      }
      // The failed call may belong to a file whose content does not change between saves; then every
      // changing file holds the new save.
      EXPECT_LE(kept, 1u) << "only the file whose save failed keeps its previous content";
      survived += whole && kept <= 1 && log.Count(engine::LogLevel::Error) == 1 &&
                  log.Contains(engine::LogLevel::Error, "the previous file is kept");
    }
  }
  std::printf("injected file faults survived: %zu / %zu\n", survived, total);
  EXPECT_EQ(survived, total);

  // Once the device recovers the next save writes everything, and the next start reads it.
  savetest::Apply(game.persisters(), ++generation);
  game.persisters().SaveAll();
  for (const auto& [name, text] : FilesIn(m_data)) {
    if (savetest::GenerationInFile(name, text) != -2) {
      EXPECT_EQ(savetest::GenerationInFile(name, text), generation) << name;
    }
  }
}

// A data folder the game cannot use at all: the game still starts and plays on defaults, saying why
// in a few lines (not one a frame), and leaves what is there as it was.
TEST_F(FileFaults, AFolderThatIsAFileOrTooLongAPathIsPlayedWithoutSaving) {
  {
    SCOPED_TRACE("a file where the folder should be");
    { std::ofstream(m_data) << "someone's notes"; }
    engine::LogCapture log;
    {
      GameOnDataFolder game(m_data);
      savetest::Apply(game.persisters(), 7);
      game.persisters().SaveAll();
      game.app().Run(120);
      EXPECT_EQ(game.app().scenes().activeScene(), "menu");
    }
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Not a directory"));
    EXPECT_LE(log.Count(engine::LogLevel::Error) + log.Count(engine::LogLevel::Warning), 12u);
    std::ifstream in(m_data);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "someone's notes");
    fs::remove(m_data);
  }
  {
    SCOPED_TRACE("a folder deeper than PATH_MAX");
    fs::path deep = m_data;
    while (deep.string().size() <= PATH_MAX) deep /= std::string(200, 'd');
    engine::LogCapture log;
    GameOnDataFolder game(deep);
    savetest::Apply(game.persisters(), 7);
    game.persisters().SaveAll();
    game.app().Run(120);
    EXPECT_EQ(game.app().scenes().activeScene(), "menu");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "File name too long"));
    EXPECT_LE(log.Count(engine::LogLevel::Error) + log.Count(engine::LogLevel::Warning), 12u);
  }
}

// Files the game did not write (a note, an old broken copy, a folder, a stray temporary-looking
// name of someone else's) are left alone by a start and a save.
TEST_F(FileFaults, FilesTheGameDidNotWriteAreLeftAlone) {
  fs::create_directories(m_data / "photos");
  const Files strangers = {{"notes.txt", "hello"},
                           {"ptddata.txt.broken-1", "{\"m_language\": 3"},
                           {"ptddata.txt.tmp", "not ours"},
                           {"blocksdata.txt~", "{}"}};
  for (const auto& [name, text] : strangers) std::ofstream(m_data / name) << text;
  {
    engine::LogCapture log;
    GameOnDataFolder game(m_data);
    savetest::Apply(game.persisters(), 3);
    game.persisters().SaveAll();
    game.app().Run(10);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
  }
  const Files now = FilesIn(m_data);
  for (const auto& [name, text] : strangers) {
    ASSERT_TRUE(now.count(name)) << name;
    EXPECT_EQ(now.at(name), text) << name;
  }
  EXPECT_TRUE(fs::is_directory(m_data / "photos"));
  EXPECT_EQ(savetest::GenerationInFile("ptddata.txt", now.at("ptddata.txt")), 3);
}

}  // namespace
}  // namespace scenetest
