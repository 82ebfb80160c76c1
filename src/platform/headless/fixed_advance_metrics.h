#pragma once
// Font measurements without fonts, for headless runs: one face draws everything; a character is
// half the pixel size wide (a full one for CJK and full-width forms, nothing for combining marks),
// and a line is the pixel size tall (four fifths above the baseline). Text laid out with it has the
// same size on every machine, so tests can check where a text goes and how it wraps.

#include "engine/text_metrics.h"

namespace platform::headless {

class FixedAdvanceMetrics : public engine::TextMetrics {
 public:
  static int Advance(char32_t c, int pixelSize);

  bool HasFonts() override { return true; }
  int FaceFor(char32_t, const char*, std::string_view) override { return 0; }
  int Width(int face, bool bold, int pixelSize, const char* script, std::u32string_view text) override;
  bool LineMetrics(int face, bool bold, int pixelSize, int& ascent, int& descent) override;
};

}  // namespace platform::headless
