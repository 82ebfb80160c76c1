/*
 * Loads the font list and picks, opens and resizes the fonts that text is drawn with. A load
 * replaces the faces but opens no font file; FaceFor then chooses a face index for a character,
 * and Font returns that face at the wanted size. FaceFor asks HasGlyph, so choosing a face can
 * already open fonts. HasGlyph and Font share Open, which fills the font slots and remembers files
 * that failed. Face indices and font pointers hold only until the next load.
 */
#include "platform/sdl/font_set.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>

#include "engine/fields.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/resources.h"

namespace platform::sdl {

namespace {

struct FontsFile {
  std::vector<FontFaceRecord> faces;
  void Reflect(engine::Fields& f) { f.Field("faces", faces); }
};

// An empty name stays empty, because Open reads an empty boldPath as "no bold file".
std::string ResolveFontPath(const std::string& file, std::string_view contentDir) {
  if (file.empty()) return {};
  std::filesystem::path p(file);
  if (p.is_absolute() || contentDir.empty()) return file;
  return (std::filesystem::path(contentDir) / p).string();
}

bool Contains(const std::vector<std::string>& list, std::string_view item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// A size the glyph table can be asked at when a face has not been used for drawing yet.
constexpr int kProbeSize = 16;

}  // namespace

void FontFaceRecord::Reflect(engine::Fields& f) {
  f.Field("name", name);
  f.Field("scripts", scripts);
  f.Field("languages", languages);
  f.Field("regular", regular);
  f.Field("bold", bold);
  f.Field("index", index);
}

FontSet::~FontSet() {
  CloseAll();
}

// Nulls each pointer, so a second call closes nothing twice. SDL_ttf must still be running here:
// TTF_CloseFont may not follow TTF_Quit.
void FontSet::CloseAll() {
  for (Face& face : m_faces)
    for (TTF_Font*& font : face.fonts)
      if (font) {
        TTF_CloseFont(font);
        font = nullptr;
      }
}

bool FontSet::Load(const engine::Resources& resources) {
  const std::optional<std::string> text = resources.LoadText("fonts");
  if (!text) {
    engine::Log::Error("fonts: content/fonts.json is missing; texts will not be drawn");
    CloseAll();
    m_faces.clear();
    m_loaded = false;
    return false;
  }
  return LoadText(*text, resources.contentDir(), "fonts.json");
}

bool FontSet::LoadText(std::string_view json, std::string_view contentDir, std::string_view label) {
  // The old faces go before parsing, so a refused file leaves the set empty: FaceFor gives -1 and
  // Font gives null.
  CloseAll();
  m_faces.clear();
  m_loaded = false;

  engine::JsonDocument doc;
  std::string error;
  if (!doc.Parse(json, engine::JsonLimits{}, error)) {
    engine::Log::Error(std::string(label) + ": " + error + "; texts will not be drawn");
    return false;
  }
  FontsFile file;
  engine::JsonReadReport report;
  report.context = std::string(label);
  engine::ReadRecord(doc.root(), file, report);
  for (const std::string& e : report.errors) engine::Log::Error(e);
  // Any reported error refuses the whole list, while a face that only lacks its regular file is
  // skipped alone below.
  if (!report.errors.empty()) return false;

  for (FontFaceRecord& record : file.faces) {
    if (record.regular.empty()) {
      engine::Log::Error(std::string(label) + ": face \"" + record.name + "\" has no regular file; skipped");
      continue;
    }
    Face face;
    face.regularPath = ResolveFontPath(record.regular, contentDir);
    face.boldPath = ResolveFontPath(record.bold, contentDir);
    face.fallback = Contains(record.scripts, "*");
    face.record = std::move(record);
    // Skipped records take no slot, so a face index counts usable faces, not entries in the file.
    m_faces.push_back(std::move(face));
  }
  if (m_faces.empty()) {
    engine::Log::Error(std::string(label) + ": no usable face; texts will not be drawn");
    return false;
  }
  m_loaded = true;
  return true;
}

// Slot 1 is used only when bold is wanted and a bold file exists; slot 0 serves regular and
// emboldened text alike. A call may change the size and style of the shared font, so use a
// returned pointer before asking for the same face again. A failed slot is not retried until the
// next load.
TTF_Font* FontSet::Open(Face& face, bool bold, int pixelSize) {
  const int w = bold && !face.boldPath.empty() ? 1 : 0;
  if (face.failed[w]) return nullptr;
  TTF_Font*& font = face.fonts[w];
  if (!font) {
    const std::string& path = w ? face.boldPath : face.regularPath;
    font = TTF_OpenFontIndex(path.c_str(), pixelSize, face.record.index);
    if (!font) {
      engine::Log::Error("fonts: cannot open " + path + " (" + face.record.name + "): " + TTF_GetError());
      face.failed[w] = true;
      return nullptr;
    }
    face.sizes[w] = pixelSize;
    // Light hinting keeps the rounded letter shapes close to their design while staying sharp.
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  } else if (face.sizes[w] != pixelSize) {
    // Resizing drops SDL_ttf's glyph cache, so it is done only when the size really changes.
    TTF_SetFontSize(font, pixelSize);
    face.sizes[w] = pixelSize;
  }
  // A bold text in a face without a bold file is emboldened by SDL_ttf.
  // Style changes drop the glyph cache too, hence the check.
  const int style = bold && w == 0 ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL;
  if (TTF_GetFontStyle(font) != style) TTF_SetFontStyle(font, style);
  return font;
}

TTF_Font* FontSet::Font(int face, bool bold, int pixelSize) {
  if (face < 0 || static_cast<size_t>(face) >= m_faces.size() || pixelSize <= 0) return nullptr;
  return Open(m_faces[static_cast<size_t>(face)], bold, pixelSize);
}

// Tests the regular font at whatever size it has now, since the size does not change which
// codepoints it covers.
bool FontSet::HasGlyph(int face, uint32_t codepoint) {
  if (face < 0 || static_cast<size_t>(face) >= m_faces.size()) return false;
  Face& f = m_faces[static_cast<size_t>(face)];
  TTF_Font* font = f.fonts[0];
  if (!font) font = Open(f, false, kProbeSize);
  return font && TTF_GlyphIsProvided32(font, codepoint) != 0;
}

// Take face 0 for Latn, face 1 for Hani with language ja and face 2 for Hani with zh. Hani in zh
// prefers face 2; Hani in ko matches no language and finds no unrestricted face, so forScriptAny
// gives face 1.
int FontSet::FaceFor(uint32_t codepoint, std::string_view script, std::string_view language) {
  if (m_faces.empty()) return -1;
  int forLanguage = -1, forScriptOnly = -1, forScriptAny = -1, fallback = -1;
  for (size_t i = 0; i < m_faces.size(); ++i) {
    const FontFaceRecord& r = m_faces[i].record;
    if (m_faces[i].fallback && fallback < 0) fallback = static_cast<int>(i);
    if (!Contains(r.scripts, script)) continue;
    if (forScriptAny < 0) forScriptAny = static_cast<int>(i);
    if (r.languages.empty() && forScriptOnly < 0) forScriptOnly = static_cast<int>(i);
    if (!language.empty() && forLanguage < 0 && Contains(r.languages, language))
      forLanguage = static_cast<int>(i);
  }
  int preferred = forLanguage >= 0 ? forLanguage : forScriptOnly >= 0 ? forScriptOnly : forScriptAny;
  if (preferred < 0) preferred = fallback;
  // Codepoints every text has (spaces, controls) never force a font change.
  if (codepoint < 0x21) return preferred >= 0 ? preferred : 0;
  if (preferred >= 0 && HasGlyph(preferred, codepoint)) return preferred;
  for (size_t i = 0; i < m_faces.size(); ++i)
    if (!m_faces[i].fallback && static_cast<int>(i) != preferred && HasGlyph(static_cast<int>(i), codepoint))
      return static_cast<int>(i);
  for (size_t i = 0; i < m_faces.size(); ++i)
    if (m_faces[i].fallback && static_cast<int>(i) != preferred && HasGlyph(static_cast<int>(i), codepoint))
      return static_cast<int>(i);
  // No face has the glyph; a valid index is still returned, so -1 means only that the set is
  // empty.
  return preferred >= 0 ? preferred : 0;
}

}  // namespace platform::sdl
