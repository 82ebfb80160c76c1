#pragma once
// A clip the audio managers can play: its name (the file name without extension, "pop" for
// "audio/sfx/pop") and the resource path the engine's audio player loads it by. Each manager fills
// its own map from one resource folder when it is initialised and never changes it afterwards, so
// players may keep pointers to the clips for the whole run.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {
class App;
}

namespace vantrel {

struct AudioClip {
  std::string name;
  std::string path;
};

// Lets the clip maps be searched by string_view without building a string per lookup.
struct ClipNameHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

using AudioClipMap = std::unordered_map<std::string, AudioClip, ClipNameHash, std::equal_to<>>;

class AudioClipExt {
 public:
  // Adds every audio clip (OGG or WAV) directly inside resource folder `folder` to `map` under its
  // clip name, and loads it into the application's audio device now, so the first play of a clip
  // does not stall a frame. A file the device cannot read is left out (the device logs why); other
  // files in the folder are ignored. `owner` names the manager in log lines. Returns the number of
  // clips added.
  static size_t LoadFolder(engine::App* app, std::string_view folder, std::string_view owner,
                           AudioClipMap& map);

  // The clip of that exact name, or null.
  static const AudioClip* Find(const AudioClipMap& map, std::string_view name);

  // "pop" for "audio/sfx/pop".
  static std::string_view NameOf(std::string_view resourcePath);
};

}  // namespace vantrel
