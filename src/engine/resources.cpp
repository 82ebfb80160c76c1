/*
 * Maps resource paths without an extension to real files and reads text through that map. The
 * constructor fills m_files once, from the manifest when it can be read and parsed, otherwise from
 * a recursive scan of the content folder. Files added later go to m_external, and a lookup tries
 * m_files first, so content wins when both hold the same path. WriteManifest runs the same scan
 * and writes the JSON that the constructor reads back.
 */
#include "engine/resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/json.h"
#include "engine/log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// The manifest file: every file under the content folder, relative, with its extension, sorted.
struct Manifest {
  std::vector<std::string> files;
  // Serves both directions, FromJson in the constructor and ToJson in WriteManifest, so changing
  // the key changes the format on both sides.
  void Reflect(Fields& f) { f.Field("files", files); }
};

// Editor droppings and version-control files are not content.
bool IsHidden(const fs::path& relative) {
  // Tests each component, so a file inside a dot folder is hidden too. The path has to be
  // relative: a dot folder above the content folder would otherwise hide everything.
  for (const auto& part : relative) {
    const std::string s = part.string();
    if (!s.empty() && s[0] == '.') return true;
  }
  return false;
}

// "sprites/bath/sponge.svg" -> "sprites/bath/sponge"
std::string StripExtension(std::string_view file) {
  const size_t slash = file.rfind('/');
  const size_t dot = file.rfind('.');
  // A dot before the last slash belongs to a folder name: "v1.2/readme" stays whole.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
    return std::string(file);
  if (dot == (slash == std::string_view::npos ? 0 : slash + 1)) return std::string(file);  // ".hidden"
  return std::string(file.substr(0, dot));
}

// `ok` turns true only after a complete walk, which tells an empty folder from one that could not
// be listed.
std::vector<std::string> ScanFolder(const std::string& dir, bool& ok) {
  std::vector<std::string> out;
  ok = false;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return out;
  fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec);
  if (ec) return out;
  for (const fs::recursive_directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    if (!it->is_regular_file(ec)) continue;
    const fs::path relative = it->path().lexically_relative(dir);
    if (IsHidden(relative)) continue;
    // Generic form puts '/' between the parts on every platform, which StripExtension and List
    // search for.
    out.push_back(relative.generic_string());
  }
  // A failed increment can also leave the iterator at its end, so the error is tested again here;
  // a partial list is dropped.
  if (ec) {
    Log::Error("cannot list content folder " + dir + ": " + ec.message());
    return {};
  }
  std::sort(out.begin(), out.end());
  ok = true;
  return out;
}

// Binary mode keeps the bytes as they are, which the comparison in WriteManifest needs. An empty
// file gives an empty string, not nullopt.
std::optional<std::string> ReadWholeFile(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(buffer).str();
}

}  // namespace

// A missing manifest leads to a scan without a message, an unreadable or malformed one is logged
// first. If the scan fails too, the object still exists, with no content in it.
Resources::Resources(std::string contentDir, std::string manifestPath) : m_contentDir(std::move(contentDir)) {
  std::vector<std::string> files;
  bool fromManifest = false;
  std::error_code ec;
  if (!manifestPath.empty() && fs::exists(manifestPath, ec)) {
    Manifest manifest;
    std::string error;
    const std::optional<std::string> text = ReadWholeFile(manifestPath);
    if (!text) {
      Log::Error("cannot read content manifest " + manifestPath + "; scanning " + m_contentDir);
    } else if (!FromJson(*text, manifest, error)) {
      Log::Error("content manifest " + manifestPath + " is broken (" + error + "); scanning " + m_contentDir);
    } else {
      files = std::move(manifest.files);
      fromManifest = true;
    }
  }
  if (!fromManifest) {
    bool ok = false;
    files = ScanFolder(m_contentDir, ok);
    if (!ok) Log::Error("content folder " + m_contentDir + " cannot be listed");
  }
  std::sort(files.begin(), files.end());
  for (const std::string& file : files) {
    // Keeps names inside the content folder. The test is for the two characters anywhere, so
    // "a..b.png" is skipped as well.
    if (file.empty() || file.front() == '/' || file.find("..") != std::string::npos) {
      Log::Warning("content manifest: skipped file name \"" + file + "\"");
      continue;
    }
    // try_emplace keeps the first entry: of "pop.ogg" and "pop.wav", both "pop", the first one
    // stays.
    auto [it, inserted] = m_files.try_emplace(StripExtension(file), file);
    // The list is sorted, so the same file wins on every platform.
    if (!inserted)
      Log::Warning("content: " + file + " and " + it->second + " share the resource path " + it->first +
                   "; using " + it->second);
  }
}

// Looks only at the two maps, not at the disk, so a listed file may still fail to load.
bool Resources::Exists(std::string_view path) const {
  return m_files.contains(std::string(path)) || m_external.contains(std::string(path));
}

std::optional<std::string> Resources::FilePath(std::string_view path) const {
  auto it = m_files.find(std::string(path));
  if (it != m_files.end()) return m_contentDir + "/" + it->second;
  if (auto ext = m_external.find(std::string(path)); ext != m_external.end()) return ext->second;
  return std::nullopt;
}

std::string Resources::Extension(std::string_view path) const {
  auto it = m_files.find(std::string(path));
  // The key is the file name minus its extension, so its length is where the extension starts:
  // "sprites/bath/sponge" has 19 characters, and the rest is ".svg".
  if (it != m_files.end()) return it->second.substr(it->first.size());
  if (auto ext = m_external.find(std::string(path)); ext != m_external.end()) {
    // An external path has no relation to its file's name, so the dot is searched for, and only
    // after the last slash.
    const size_t dot = ext->second.rfind('.');
    const size_t slash = ext->second.rfind('/');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
      return ext->second.substr(dot);
  }
  return {};
}

void Resources::AddExternalFile(std::string path, std::string file) {
  // A second call for the same path replaces the earlier file.
  m_external[std::move(path)] = std::move(file);
}

std::optional<std::string> Resources::LoadText(std::string_view path) const {
  const std::optional<std::string> file = FilePath(path);
  if (!file) return std::nullopt;
  // Told by its size before any of it is read: a huge file must not cost its size in memory. Every
  // text the game reads (scenes, prefabs, language tables) is parsed under the same cap anyway.
  std::error_code ec;
  // When the size cannot be told, the read below goes ahead and reports any failure itself.
  const uintmax_t size = fs::file_size(*file, ec);
  if (!ec && size > kMaxTextBytes) {
    Log::Error("cannot read " + *file + ": " + std::to_string(size) + " bytes, more than the " +
               std::to_string(kMaxTextBytes) + "-byte cap");
    return std::nullopt;
  }
  std::optional<std::string> text = ReadWholeFile(*file);
  if (!text) Log::Error("cannot read " + *file);
  return text;
}

std::vector<std::string> Resources::List(std::string_view folder) const {
  while (!folder.empty() && folder.back() == '/') folder.remove_suffix(1);
  // The added slash keeps "audio/sfx2/pop" out of a listing of "audio/sfx". An empty folder gives
  // an empty prefix and lists the top level. External files are not listed.
  std::string prefix(folder);
  if (!prefix.empty()) prefix += '/';
  std::vector<std::string> out;
  for (const auto& [path, file] : m_files) {
    if (path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0) continue;
    if (path.find('/', prefix.size()) != std::string::npos) continue;  // in a subfolder
    out.push_back(path);
  }
  std::sort(out.begin(), out.end());
  return out;
}

bool Resources::WriteManifest(const std::string& contentDir, const std::string& manifestPath) {
  bool ok = false;
  Manifest manifest;
  manifest.files = ScanFolder(contentDir, ok);
  if (!ok) {
    Log::Error("content folder " + contentDir + " cannot be listed");
    return false;
  }
  const std::string text = ToJson(manifest) + "\n";
  // Unchanged manifests are left alone so the file's time stamp means "the content list changed".
  if (const std::optional<std::string> old = ReadWholeFile(manifestPath); old && *old == text) return true;

  std::error_code ec;
  const fs::path target(manifestPath);
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  // Written beside the target and then renamed over it, so a failed write leaves the old manifest
  // in place.
  const std::string temp = manifestPath + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    // Tested after the flush, so that errors in writing the buffered text show up before the
    // rename.
    if (!out) {
      Log::Error("cannot write " + temp);
      fs::remove(temp, ec);
      return false;
    }
  }
  fs::rename(temp, target, ec);
  if (ec) {
    Log::Error("cannot replace " + manifestPath + ": " + ec.message());
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace engine
