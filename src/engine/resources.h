#pragma once
// Packaged content addressed by path without extension ("locale/locale_en", "audio/sfx/pop").
// A manifest generated at build time lists every file, so folder listings work where the file system
// cannot list (inside an Android package); without a manifest the content folder is scanned.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Resources {
 public:
  // `contentDir` holds the files; `manifestPath` (may be empty) the generated list of them.
  Resources(std::string contentDir, std::string manifestPath);

  const std::string& contentDir() const { return m_contentDir; }
  bool Exists(std::string_view path) const;
  // The file behind a resource path ("sprites/bath/sponge" -> ".../content/sprites/bath/sponge.svg").
  std::optional<std::string> FilePath(std::string_view path) const;
  // The extension of the resource's file, with the dot (".svg"), or empty.
  std::string Extension(std::string_view path) const;
  // A text file larger than this is refused (logged) without being read.
  static constexpr size_t kMaxTextBytes = 16 * 1024 * 1024;
  // The whole text of a resource; nullopt (logged) when it cannot be read or is over the cap.
  std::optional<std::string> LoadText(std::string_view path) const;
  // Makes a file outside the content folder (a picture downloaded into the data folder) available
  // under a resource path, as if it were content. `file` is a full path; its extension is taken.
  void AddExternalFile(std::string path, std::string file);
  // Resource paths directly in `folder` (not in its subfolders), sorted by name.
  std::vector<std::string> List(std::string_view folder) const;

  // Writes the manifest of `contentDir` to `manifestPath` (used by the build).
  static bool WriteManifest(const std::string& contentDir, const std::string& manifestPath);

 private:
  std::string m_contentDir;
  // resource path -> file name relative to contentDir (with its extension)
  std::unordered_map<std::string, std::string> m_files;
  // resource path -> full file name, for files outside the content folder
  std::unordered_map<std::string, std::string> m_external;
};

}  // namespace engine
