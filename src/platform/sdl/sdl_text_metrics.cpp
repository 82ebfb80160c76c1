#include "platform/sdl/sdl_text_metrics.h"

#include <SDL_ttf.h>

#include "engine/utf8.h"
#include "platform/sdl/font_set.h"

namespace platform::sdl {

// Everything reaching SDL_ttf is already in visual order, so the direction is always left to right;
// right-to-left runs come already shaped, with the neutral script "Zyyy" so nothing reshapes them.
void PrepareFontForRun(TTF_Font* font, const char* script) {
  TTF_SetFontDirection(font, TTF_DIRECTION_LTR);
  TTF_SetFontScriptName(font, script);
}

bool SdlTextMetrics::HasFonts() {
  if (!m_fonts.loaded() && !m_tried && m_resources) {
    m_tried = true;
    m_fonts.Load(*m_resources);
  }
  return m_fonts.loaded();
}

int SdlTextMetrics::FaceFor(char32_t c, const char* script, std::string_view language) {
  return m_fonts.FaceFor(static_cast<uint32_t>(c), script, language);
}

int SdlTextMetrics::Width(int face, bool bold, int pixelSize, const char* script, std::u32string_view text) {
  TTF_Font* font = m_fonts.Font(face, bold, pixelSize);
  if (!font) return 0;
  PrepareFontForRun(font, script);
  m_utf8.clear();
  for (char32_t c : text) engine::AppendUtf8(c, m_utf8);
  int w = 0, h = 0;
  return TTF_SizeUTF8(font, m_utf8.c_str(), &w, &h) == 0 ? w : 0;
}

bool SdlTextMetrics::LineMetrics(int face, bool bold, int pixelSize, int& ascent, int& descent) {
  TTF_Font* font = m_fonts.Font(face, bold, pixelSize);
  if (!font) return false;
  ascent = TTF_FontAscent(font);
  descent = -TTF_FontDescent(font);
  return true;
}

}  // namespace platform::sdl
