#pragma once
// Where the game's content is: the executable may run from the build tree, from an installed prefix
// (/usr/bin/quenfold with /usr/share/quenfold), from a package unpacked anywhere, or from a copy of
// that tree moved elsewhere. Each place is a candidate; the first that holds the build order wins.

#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace engine {

struct ContentLocation {
  std::string contentDir;
  std::string manifestPath;  // the generated list of content files; empty when there is none
};

// The first candidate whose content folder holds "build.json"; its manifest is kept only when that
// file exists (without one the folder is scanned). None when no candidate has content.
std::optional<ContentLocation> FindContent(std::span<const ContentLocation> candidates);

// The installed layout under a data folder ("PREFIX/share/quenfold"): the content in "content/" and
// its manifest beside it.
ContentLocation InstalledContent(const std::filesystem::path& dataDir);

// The folder of the running executable (through /proc/self/exe, else argv[0]); empty when unknown.
std::filesystem::path ExecutableFolder(const char* argv0);

}  // namespace engine
