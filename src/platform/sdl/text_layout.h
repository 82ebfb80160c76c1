#pragma once
// Lays out and draws a Text's string: paragraphs split at newlines, characters given a face by
// script (runs split by script and font), right-to-left text ordered and shaped with GNU FriBidi
// (Arabic joined into presentation forms, lam-alef ligatures, mirrored brackets), lines wrapped at
// spaces or between CJK characters, and each run shaped by HarfBuzz inside SDL2_ttf. Text that is
// already shaped and in visual order is drawn exactly as given, wrapped as its reader reads it. The picture
// is white glyphs on transparent pixels: the colour is applied when the texture is drawn.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui_elements.h"

struct SDL_Surface;

namespace platform::sdl {

class FontSet;

struct TextStyle {
  int pixelSize = 40;
  bool bold = false;
  engine::TextAlign alignment = engine::TextAlign::Center;
  int wrapWidth = 0;          // pixels; 0 keeps each paragraph on one line
  std::string_view language;  // "jp", "ch"...; empty: Japanese when the text has kana, else none
  // The string is already shaped and in visual order (engine::Text::visualOrder): it is drawn as
  // given, never reshaped or reordered; only wrapping has to know how it reads.
  bool visualOrder = false;
};

// A piece of one line drawn with one font, characters in visual order (left to right).
struct TextRun {
  int face = 0;
  char script[5] = "Latn";  // the tag given to HarfBuzz; "Zyyy" for right-to-left runs, already shaped
  std::u32string text;
  int x = 0;  // from the line's left edge
  int width = 0;
};

struct TextLine {
  std::vector<TextRun> runs;
  int x = 0;  // from the block's left edge (alignment)
  int y = 0;  // top, from the block's top edge
  int width = 0;
  int ascent = 0;
  int descent = 0;
};

struct TextBlock {
  std::vector<TextLine> lines;
  int width = 0;
  int height = 0;
};

class TextLayout {
 public:
  explicit TextLayout(FontSet& fonts) : fonts_(fonts) {}

  // Lays out `utf8`; false when there is nothing to draw or no font to draw it with.
  bool Layout(std::string_view utf8, const TextStyle& style, TextBlock& out);
  // Draws a laid-out block into a new ARGB8888 surface; null on failure. The caller frees it.
  SDL_Surface* Draw(const TextBlock& block, const TextStyle& style);
  SDL_Surface* Render(std::string_view utf8, const TextStyle& style);

 private:
  struct Char {
    char32_t shaped = 0;  // after FriBidi's shaping (presentation forms, mirroring)
    char script[5] = "Latn";
    int face = 0;
    bool rtl = false;
    bool hidden = false;  // zero-width controls and the slots FriBidi's ligatures leave behind
    bool mark = false;    // combining mark: never starts a line
  };
  void AnalyseParagraph(const std::u32string& text, size_t begin, size_t end, std::string_view language,
                        bool visualOrder);
  bool RecoverLogicalOrder();
  int Measure(size_t begin, size_t end, int pixelSize, bool bold);
  void BreakLines(int wrapWidth, int pixelSize, bool bold, std::vector<std::pair<size_t, size_t>>& lines);
  bool CanBreakBefore(size_t i) const;
  void BuildLine(size_t begin, size_t end, int pixelSize, bool bold, TextLine& line);

  FontSet& fonts_;
  // Scratch for the paragraph being laid out (kept to avoid reallocating for every text).
  std::u32string para_;
  std::vector<Char> chars_;
  std::vector<uint32_t> bidiTypes_;
  std::vector<uint32_t> brackets_;
  std::vector<int8_t> levels_;
  std::vector<uint8_t> joining_;
  std::u32string visual_;
  std::vector<int> map_;
  std::string utf8_;
  int baseDir_ = 0;
};

}  // namespace platform::sdl
