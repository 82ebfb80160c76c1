/*
 * Gives text a size from arithmetic alone, whatever the face, weight or script: a line's width is
 * the sum of its characters' advances.
 */
#include "platform/headless/fixed_advance_metrics.h"

#include "engine/text_shaping.h"

namespace platform::headless {

namespace {

// The combining marks the game's languages use: Latin and Cyrillic accents, Arabic vowel marks.
bool IsCombiningMark(char32_t c) {
  return (c >= 0x0300 && c <= 0x036F) || (c >= 0x064B && c <= 0x065F) || c == 0x0670;
}

}  // namespace

int FixedAdvanceMetrics::Advance(char32_t c, int pixelSize) {
  if (IsCombiningMark(c)) return 0;
  if (engine::IsCjk(c) || (c >= 0x3000 && c <= 0x30FF)) return pixelSize;
  // Rounds up, so an odd size keeps a whole advance: 15 gives 8.
  return (pixelSize + 1) / 2;
}

int FixedAdvanceMetrics::Width(int, bool, int pixelSize, const char*, std::u32string_view text) {
  int width = 0;
  for (char32_t c : text) width += Advance(c, pixelSize);
  return width;
}

bool FixedAdvanceMetrics::LineMetrics(int, bool, int pixelSize, int& ascent, int& descent) {
  ascent = pixelSize * 4 / 5;
  // Taking the remainder keeps ascent plus descent equal to pixelSize: 16 gives 12 and 4.
  descent = pixelSize - ascent;
  return true;
}

}  // namespace platform::headless
