#pragma once
// The fonts text is drawn with, one face per script, read from content/fonts.json:
//   { "faces": [ { "name": "Comfortaa", "scripts": ["Latn", "Cyrl"], "languages": [],
//                  "regular": "/usr/share/fonts/.../Comfortaa-Regular.ttf",
//                  "bold": "/usr/share/fonts/.../Comfortaa-Bold.ttf", "index": 0 }, ... ] }
// Scripts are ISO 15924 tags; "*" marks the last fallback. "languages" restricts a face to texts of
// those languages (Japanese and simplified Chinese forms of the same ideographs). A relative file is
// taken from the content folder. Faces are opened on first use; one TTF_Font per face and weight is
// kept and resized when a text needs another pixel size.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine {
class Fields;
class Resources;
}  // namespace engine

namespace platform::sdl {

struct FontFaceRecord {
  std::string name;
  std::vector<std::string> scripts;
  std::vector<std::string> languages;
  std::string regular;
  std::string bold;
  int32_t index = 0;  // face index inside a collection (.ttc)
  void Reflect(engine::Fields& f);
};

class FontSet {
 public:
  FontSet() = default;
  ~FontSet();
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;

  // Reads the "fonts" resource. False (logged) when it is missing or malformed; text is then drawn
  // with nothing, and every Text says nothing rather than crashing.
  bool Load(const engine::Resources& resources);
  // Reads font list text; relative font files are taken from `contentDir`; `label` names it in logs.
  bool LoadText(std::string_view json, std::string_view contentDir, std::string_view label);
  bool loaded() const { return m_loaded; }
  size_t FaceCount() const { return m_faces.size(); }
  const std::string& FaceName(int face) const { return m_faces[static_cast<size_t>(face)].record.name; }

  // The face for a character of `script` (a four-letter tag) in a text of `language`, preferring a
  // face made for that language, then any face for the script, then the fallback; -1 when no face
  // exists at all. `codepoint` must be drawable by the face: otherwise the other faces are tried in
  // file order, fallback last.
  int FaceFor(uint32_t codepoint, std::string_view script, std::string_view language);
  bool HasGlyph(int face, uint32_t codepoint);

  // The face's font at `pixelSize`, opened on first use; null (logged once per face) when the file
  // cannot be opened.
  TTF_Font* Font(int face, bool bold, int pixelSize);

 private:
  struct Face {
    FontFaceRecord record;
    std::string regularPath;
    std::string boldPath;
    bool fallback = false;
    TTF_Font* fonts[2] = {nullptr, nullptr};  // regular, bold
    int sizes[2] = {0, 0};
    bool failed[2] = {false, false};
  };
  TTF_Font* Open(Face& face, bool bold, int pixelSize);
  void CloseAll();

  std::vector<Face> m_faces;
  bool m_loaded = false;
};

}  // namespace platform::sdl
