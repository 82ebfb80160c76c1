#pragma once
// A headless game over a content folder the test writes and a data folder of its own, both scratch
// folders named after the test ("quenfold_<area>_<pid>_content_<suite>_<test>", "..._data_..."),
// emptied when the game is made and removed when it goes. Content is written first, then the
// application is started (resources are listed when it is made).

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/app.h"
#include "support/headless_play.h"
#include "support/scratch_files.h"

namespace testsupport {

class ScratchContentGame : public HeadlessPlay {
 public:
  ~ScratchContentGame() {
    Stop();
    std::error_code ec;
    std::filesystem::remove_all(m_content, ec);
    std::filesystem::remove_all(m_data, ec);
  }

  // A content file by resource path with its extension ("scenes/a.json").
  void Content(const std::string& file, const std::string& text) { WriteFile(m_content / file, text); }
  // A file in the data folder, before Start.
  void Data(const std::string& file, const std::string& text) { WriteFile(m_data / file, text); }
  bool DataExists(const std::string& file) const { return std::filesystem::exists(m_data / file); }

 protected:
  explicit ScratchContentGame(const std::string& area)
      : m_content(TestScratchPath(area, "content")), m_data(TestScratchPath(area, "data")) {
    std::error_code ec;
    std::filesystem::remove_all(m_content, ec);
    std::filesystem::remove_all(m_data, ec);
  }

  // The application over both folders; no scene is loaded yet.
  engine::App& MakeAppOnFolders() {
    engine::AppConfig config;
    config.contentDir = m_content.string();
    config.dataDir = m_data.string();
    return MakeApp(config);
  }

  const std::filesystem::path& contentDir() const { return m_content; }

 private:
  std::filesystem::path m_content;
  std::filesystem::path m_data;
};

}  // namespace testsupport
