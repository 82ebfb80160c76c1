// Where the game finds its content: the first candidate holding a build order, with its manifest
// only when that file is there.

#include "engine/content_location.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class ContentLocationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time apart, and the removal that
    // follows clears what an earlier run with the same id may have left.
    m_root = fs::temp_directory_path() / ("quenfold_content_location_" + std::to_string(::getpid()));
    fs::remove_all(m_root);
    fs::create_directories(m_root);
  }
  void TearDown() override { fs::remove_all(m_root); }

  // A data folder laid out as installed: content/build.json, and the manifest when asked.
  fs::path Installed(const std::string& name, bool withManifest) {
    // The data folder is what gets returned, not the content folder inside it, since
    // InstalledContent starts from the former.
    const fs::path data = m_root / name;
    fs::create_directories(data / "content");
    // The stream is a temporary, so the file is written and closed before the next statement.
    std::ofstream(data / "content" / "build.json") << R"({"scenes": ["menu"]})";
    if (withManifest) std::ofstream(data / "content_manifest.json") << "{}";
    return data;
  }

  fs::path m_root;
};

TEST_F(ContentLocationTest, TheFirstCandidateWithABuildOrderWins) {
  const fs::path beside = Installed("beside", true);
  const fs::path prefix = Installed("prefix", false);
  const engine::ContentLocation empty = engine::InstalledContent(m_root / "nothing_here");
  // Neither path is ever created, so this candidate must be passed over.
  const engine::ContentLocation source{(m_root / "source").string(),
                                       (m_root / "source_manifest.json").string()};

  struct Case {
    const char* what;
    std::vector<engine::ContentLocation> candidates;
    std::optional<engine::ContentLocation> found;
  };
  const Case cases[] = {
      {"beside the executable",
       {engine::InstalledContent(beside), engine::InstalledContent(prefix)},
       engine::InstalledContent(beside)},
      {"an empty place is passed over",
       {empty, engine::InstalledContent(prefix)},
       engine::ContentLocation{(prefix / "content").string(), ""}},
      {"an unknown executable folder",
       {{}, engine::InstalledContent(beside)},
       engine::InstalledContent(beside)},
      {"nothing anywhere", {empty, source}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto found = engine::FindContent(c.candidates);
    // This has to be an ASSERT: past it both optionals are read, and the continue covers the case
    // where neither holds a value.
    ASSERT_EQ(found.has_value(), c.found.has_value());
    if (!found) continue;
    EXPECT_EQ(found->contentDir, c.found->contentDir);
    EXPECT_EQ(found->manifestPath, c.found->manifestPath);
  }
}

TEST_F(ContentLocationTest, TheExecutableFolderIsWhereThisProgramIs) {
  const fs::path folder = engine::ExecutableFolder(nullptr);
  // An empty folder would turn the next check into a relative path, looked up in the current
  // directory, so the test stops here.
  ASSERT_FALSE(folder.empty());
  // Ties the test to the name of its own binary: renaming engine_tests breaks it.
  EXPECT_TRUE(fs::exists(folder / "engine_tests"));
}

}  // namespace
