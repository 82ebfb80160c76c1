#pragma once
// Scratch files of one test: a path of its own in the temporary folder and a writer that makes the
// folders on the way.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace testsupport {

// "quenfold_<area>_<pid>_<kind>_<suite>_<test>" in the temporary folder: the process id keeps two
// runs of the same test (two build folders) apart, the test's name two tests of one run.
inline std::filesystem::path TestScratchPath(const std::string& area, const std::string& kind) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "_" + info->name();
  for (char& c : name)
    if (c == '/') c = '_';
  return std::filesystem::temp_directory_path() /
         ("quenfold_" + area + "_" + std::to_string(::getpid()) + "_" + kind + "_" + name);
}

inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

}  // namespace testsupport
