#pragma once
// Real content shows the privacy panel over everything on a first start, until a grown-up accepts the
// terms. Tests that play the scenes themselves start from a data folder where that has happened.

#include <filesystem>
#include <fstream>

namespace testsupport {

inline void AcceptTermsIn(const std::filesystem::path& dataDir) {
  std::filesystem::create_directories(dataDir);
  std::ofstream(dataDir / "privacypolicy.txt") << R"({"m_firstStart":false})";
}

}  // namespace testsupport
