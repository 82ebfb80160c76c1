// The engine layer knows nothing of SDL: backends implement its interfaces, never the reverse.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(Layering, EngineSourcesIncludeNoSdlHeader) {
  // Finds the sources as a sibling of the content folder: content's parent, then src/engine.
  const fs::path engine = fs::path(QUENFOLD_CONTENT_DIR).parent_path() / "src" / "engine";
  ASSERT_TRUE(fs::is_directory(engine)) << engine;
  int files = 0;
  // Looks only at files directly in this folder; subfolders are not entered.
  for (const auto& entry : fs::directory_iterator(engine)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path());
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
      ++number;
      if (line.find("#include") == std::string::npos) continue;
      EXPECT_EQ(line.find("SDL"), std::string::npos) << entry.path() << ":" << number << ": " << line;
      EXPECT_EQ(line.find("platform/"), std::string::npos) << entry.path() << ":" << number << ": " << line;
    }
    ++files;
  }
  // Guards against passing with nothing checked, for instance if the sources move and leave an
  // almost empty folder behind.
  EXPECT_GT(files, 10);
}

}  // namespace
