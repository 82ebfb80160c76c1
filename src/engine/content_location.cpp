/*
 * Builds candidate content paths and probes the disk for them; file system errors end in a skipped
 * candidate or an empty result, not an exception.
 */
#include "engine/content_location.h"

#include <system_error>

namespace engine {

namespace fs = std::filesystem;

std::optional<ContentLocation> FindContent(std::span<const ContentLocation> candidates) {
  for (const ContentLocation& candidate : candidates) {
    if (candidate.contentDir.empty()) continue;
    std::error_code ec;
    // An error, such as a folder that may not be searched, counts as no build order, so the next
    // candidate is tried.
    if (!fs::is_regular_file(fs::path(candidate.contentDir) / "build.json", ec)) continue;
    ContentLocation found = candidate;
    if (!found.manifestPath.empty() && !fs::is_regular_file(found.manifestPath, ec))
      found.manifestPath.clear();
    return found;
  }
  return std::nullopt;
}

ContentLocation InstalledContent(const fs::path& dataDir) {
  // Otherwise the paths would become the relative "content" and be looked up in the working
  // directory; FindContent skips the empty location.
  if (dataDir.empty()) return {};
  // "/usr/bin/../share/quenfold" reads better in the log as "/usr/share/quenfold".
  const fs::path dir = dataDir.lexically_normal();
  return {(dir / "content").string(), (dir / "content_manifest.json").string()};
}

fs::path ExecutableFolder(const char* argv0) {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) {
    if (!argv0 || !*argv0) return {};
    exe = fs::absolute(argv0, ec);
    if (ec) return {};
  }
  return exe.parent_path();
}

}  // namespace engine
