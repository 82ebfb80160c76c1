#pragma once
// The engine's text layout measured with the game's fonts: faces chosen by the font set, widths and
// line heights from SDL2_ttf (each run shaped by HarfBuzz inside it, as it is drawn). The font list
// is read from the content the first time a text asks for fonts.

#include <string>

#include "engine/text_metrics.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {
class Resources;
}

namespace platform::sdl {

class FontSet;

// SDL_ttf shapes with the font's own direction and script: sets them for a run in visual order.
void PrepareFontForRun(TTF_Font* font, const char* script);

class SdlTextMetrics : public engine::TextMetrics {
 public:
  explicit SdlTextMetrics(FontSet& fonts) : m_fonts(fonts) {}

  // Where the font list is read from when no fonts are loaded yet (null: nowhere).
  void SetResources(const engine::Resources* resources) { m_resources = resources; }

  bool HasFonts() override;
  int FaceFor(char32_t c, const char* script, std::string_view language) override;
  int Width(int face, bool bold, int pixelSize, const char* script, std::u32string_view text) override;
  bool LineMetrics(int face, bool bold, int pixelSize, int& ascent, int& descent) override;

 private:
  FontSet& m_fonts;
  const engine::Resources* m_resources = nullptr;
  bool m_tried = false;  // the font list is read once, even when it is broken
  std::string m_utf8;
};

}  // namespace platform::sdl
