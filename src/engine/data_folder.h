#pragma once
// The persistent data folder: small text files read and written whole. Every write is atomic
// (temporary file, flush to disk, rename over the old file), so a crash or a failed write never
// leaves a half-written file.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class DataFolder {
 public:
  explicit DataFolder(std::string root);

  const std::string& root() const { return root_; }
  // Joins a file name to the folder. Names are plain relative paths; ".." and absolute paths are
  // refused (empty result) so outside input cannot reach files outside the folder.
  std::string PathOf(std::string_view name) const;

  bool Exists(std::string_view name) const;
  // The whole file; nullopt when it does not exist (silently) or cannot be read (logged).
  std::optional<std::string> Read(std::string_view name) const;
  // Creates the folder (and any sub-folder in `name`) when needed. False (logged, old file kept) on
  // any failure.
  bool Write(std::string_view name, std::string_view contents);
  // True when a file was removed; a missing file gives false without a log line.
  bool Delete(std::string_view name);
  // Moves a damaged file aside under a new name (name + ".broken-N"); returns the new name.
  std::optional<std::string> MoveAside(std::string_view name);

  // Test seam: when set, a write fails after this many bytes have reached the temporary file.
  void SetWriteFailureAfterForTest(std::optional<size_t> bytes) { failAfter_ = bytes; }

  // The folder to use: `override` when set, else $QUENFOLD_DATA_DIR, else `platformDefault`.
  static std::string Choose(std::string_view override, std::string_view platformDefault);

 private:
  std::string root_;
  std::optional<size_t> failAfter_;
};

}  // namespace engine
