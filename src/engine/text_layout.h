#pragma once
// Lays out a Text's string for drawing: paragraphs split at newlines, right-to-left text ordered and
// shaped (text_shaping.h), characters given a face by script, lines wrapped at spaces or between CJK
// characters, and each line split into runs of one face, direction and script in visual order.
// Text that is already shaped and in visual order is laid out exactly as given, wrapped as its
// reader reads it. Widths come from the backend's fonts (TextMetrics); the result is what the
// backend rasterises: white glyphs, the colour is applied when the picture is drawn.

#include <string>
#include <string_view>
#include <vector>

#include "engine/text_shaping.h"
#include "engine/ui_elements.h"

namespace engine {

class TextMetrics;

struct TextStyle {
  int pixelSize = 40;
  bool bold = false;
  TextAlign alignment = TextAlign::Center;
  int wrapWidth = 0;          // pixels; 0 keeps each paragraph on one line
  std::string_view language;  // "jp", "ch"...; empty: Japanese when the text has kana, else none
  // The string is already shaped and in visual order (Text::visualOrder): it is laid out as given,
  // never reshaped or reordered; only wrapping has to know how it reads.
  bool visualOrder = false;
};

// A piece of one line drawn with one face, characters in visual order (left to right).
struct TextRun {
  int face = 0;
  char script[5] =
      "Latn";  // the tag given to the glyph shaper; "Zyyy" for right-to-left runs, already shaped
  bool rightToLeft = false;
  std::u32string text;
  int x = 0;  // from the line's left edge
  int width = 0;
  bool operator==(const TextRun&) const = default;
};

struct TextLine {
  std::vector<TextRun> runs;
  int x = 0;  // from the block's left edge (alignment)
  int y = 0;  // top, from the block's top edge
  int width = 0;
  int ascent = 0;
  int descent = 0;
  int paragraph = 0;  // which newline-separated paragraph of the text the line belongs to
  bool operator==(const TextLine&) const = default;
};

struct TextBlock {
  std::vector<TextLine> lines;
  int width = 0;  // pixels
  int height = 0;
  int pixelSize = 0;  // what the faces are drawn at
  bool bold = false;
  // A word was wider than the wrap width and had to be cut between its letters.
  bool cutWord = false;
  bool operator==(const TextBlock&) const = default;
};

// The pixel grid a Text element is laid out on when drawn at `density` screen pixels per unit of its
// own rect, in a box `boxWidth` units wide: one computation for drawing and for checking that a text
// fits, so both see the same lines.
struct TextPixels {
  int pixelSize = 0;           // 0: too small to draw
  int wrapWidth = 0;           // 0: no wrapping
  float pixelsPerUnit = 0.0f;  // a laid-out block's pixels divided by this are units of the rect
};
TextPixels TextPixelsFor(const Text& text, float density, float boxWidth, int maxPixelSize);

class TextLayouter {
 public:
  // Lays out `utf8`; false when there is nothing to draw or no font to draw it with.
  bool Layout(std::string_view utf8, const TextStyle& style, TextMetrics& metrics, TextBlock& out);

 private:
  int Measure(size_t begin, size_t end, const TextStyle& style, TextMetrics& metrics);
  // The end of the longest run of characters from `begin` (at most `end`) no wider than
  // `wrapWidth`; `begin` when not even one character fits.
  size_t FitEnd(size_t begin, size_t end, int wrapWidth, const TextStyle& style, TextMetrics& metrics);
  bool CanBreakBefore(size_t i) const;
  // Appends the lines of the paragraph being laid out; true when a word had to be cut to fit.
  bool BreakLines(const TextStyle& style, TextMetrics& metrics,
                  std::vector<std::pair<size_t, size_t>>& lines);
  // Fills each line as far as `wrapWidth` allows.
  bool BreakGreedy(int wrapWidth, const TextStyle& style, TextMetrics& metrics,
                   std::vector<std::pair<size_t, size_t>>& lines);
  void BuildLine(size_t begin, size_t end, const TextStyle& style, TextMetrics& metrics, TextLine& line);

  // Scratch for the paragraph being laid out (kept to avoid reallocating for every text).
  TextParagraph m_para;
  std::vector<int> m_faces;
  std::vector<int> m_order;
  std::u32string m_piece;
  std::vector<std::pair<size_t, size_t>> m_trial;  // lines tried while balancing
};

}  // namespace engine
