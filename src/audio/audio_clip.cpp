/*
 * Fills a manager's clip map from a resource folder and looks clips up by name. Loading goes
 * through the device first, so a clip enters the map only once its file has been accepted, or when
 * there is no device to ask.
 */
#include "audio/audio_clip.h"

#include <cctype>
#include <string>

#include "engine/app.h"
#include "engine/log.h"

namespace vantrel {

namespace {
bool IsAudioExtension(std::string_view ext) {
  std::string lower(ext);
  // The cast matters: tolower is undefined for negative char values.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower == ".ogg" || lower == ".wav";
}
}  // namespace

// The result points into the caller's characters, so the path must outlive it.
std::string_view AudioClipExt::NameOf(std::string_view resourcePath) {
  const size_t slash = resourcePath.rfind('/');
  return slash == std::string_view::npos ? resourcePath : resourcePath.substr(slash + 1);
}

size_t AudioClipExt::LoadFolder(engine::App* app, std::string_view folder, std::string_view owner,
                                AudioClipMap& map) {
  if (!app) {
    engine::Log::Warning(std::string(owner) + ": no application, so no clips from \"" + std::string(folder) +
                         "\"");
    return 0;
  }
  if (folder.empty()) {
    engine::Log::Warning(std::string(owner) + ": no clip folder is set, so it has no clips");
    return 0;
  }
  engine::AudioDevice* device = app->audio();
  const engine::Resources& resources = app->resources();
  size_t added = 0;
  for (const std::string& path : resources.List(folder)) {
    if (!IsAudioExtension(resources.Extension(path))) continue;
    // Without a device the clips are still listed, so lookups by name keep working.
    if (device) {
      const auto file = resources.FilePath(path);
      if (!file || device->LoadClip(*file) == 0) continue;
    }
    const std::string_view name = NameOf(path);
    // Resource paths are unique, and so are the names within one folder; the first one wins anyway.
    if (map.try_emplace(std::string(name), AudioClip{std::string(name), path}).second) ++added;
  }
  // Only new names count, so a folder whose names are all in the map already also warns.
  if (added == 0)
    engine::Log::Warning(std::string(owner) + ": no audio clips in folder \"" + std::string(folder) + "\"");
  return added;
}

const AudioClip* AudioClipExt::Find(const AudioClipMap& map, std::string_view name) {
  const auto it = map.find(name);
  return it == map.end() ? nullptr : &it->second;
}

}  // namespace vantrel
