#pragma once
// What the engine's text layout asks of the fonts, answered by the backend that owns them (the SDL
// backend's font set, or the headless backend's fixed advances): which face draws a character, how
// wide a run is and how tall a line. The layout decides everything else (runs, order, lines).

#include <string_view>

namespace engine {

class TextMetrics {
 public:
  virtual ~TextMetrics() = default;
  // Whether there are fonts at all; a backend may load them on the first call.
  virtual bool HasFonts() = 0;
  // The face for a character of `script` (an ISO 15924 tag) in a text of `language`; -1 when there
  // is no face at all.
  virtual int FaceFor(char32_t c, const char* script, std::string_view language) = 0;
  // Width in pixels of `text` (visual order) drawn with `face`, shaped as `script`; 0 when the face
  // cannot be opened.
  virtual int Width(int face, bool bold, int pixelSize, const char* script, std::u32string_view text) = 0;
  // Ascent and descent (both positive, pixels) of `face`; false when it cannot be opened.
  virtual bool LineMetrics(int face, bool bold, int pixelSize, int& ascent, int& descent) = 0;
};

}  // namespace engine
