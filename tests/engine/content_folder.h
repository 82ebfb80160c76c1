#pragma once
// A scratch content folder per test, removed with the test: files are written first, then the
// Resources (or an App) are made over it, since the folder is listed when they are made.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace enginetest {

namespace fs = std::filesystem;

class ContentFolder {
 public:
  explicit ContentFolder(const std::string& kind = "content") {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    m_root = fs::temp_directory_path() /
             ("quenfold_engine_" + std::to_string(::getpid()) + "_" + kind + "_" + name);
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
    const fs::path file = m_root / relative;
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
  }
  void Remove(const std::string& relative) const { fs::remove(m_root / relative); }

 private:
  fs::path m_root;
};

}  // namespace enginetest
