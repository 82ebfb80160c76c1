#pragma once
// A scratch content folder per test, removed with the test: files are written first, then the
// Resources (or an App) are made over it, since the folder is listed when they are made.

#include <filesystem>
#include <string>

#include "support/scratch_files.h"

namespace enginetest {

namespace fs = std::filesystem;

class ContentFolder {
 public:
  explicit ContentFolder(const std::string& kind = "content")
      : m_root(testsupport::TestScratchPath("engine", kind)) {
    fs::remove_all(m_root);
    fs::create_directories(m_root);
  }
  ~ContentFolder() {
    std::error_code ec;
    fs::remove_all(m_root, ec);
  }
  ContentFolder(const ContentFolder&) = delete;
  ContentFolder& operator=(const ContentFolder&) = delete;

  const fs::path& path() const { return m_root; }
  std::string dir() const { return m_root.string(); }

  // `relative` with its extension ("scenes/a.json").
  void Write(const std::string& relative, const std::string& text) const {
    testsupport::WriteFile(m_root / relative, text);
  }
  void Remove(const std::string& relative) const { fs::remove(m_root / relative); }

 private:
  fs::path m_root;
};

}  // namespace enginetest
