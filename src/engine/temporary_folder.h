#pragma once
// A fresh, empty folder under the system's temporary folder, removed with everything in it when
// this object goes. Offscreen and headless runs that are given no data folder keep their saved
// state here: each such run starts from the same state, never touches the player's saves, and
// leaves nothing behind.

#include <string>
#include <string_view>

namespace engine {

class TemporaryFolder {
 public:
  // Makes "<temp>/<prefix>-XXXXXX"; when that fails, path() is empty (logged).
  explicit TemporaryFolder(std::string_view prefix);
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::string& path() const { return m_path; }

 private:
  std::string m_path;
};

}  // namespace engine
