#pragma once
// The right-to-left text shaping helper of the localization layer: turns logical-order text (as
// typed, as stored in the language tables) into what a left-to-right renderer can draw character by
// character. Arabic letters become their joined presentation forms (initial, medial, final,
// isolated, and the mandatory lam-alef ligatures), brackets in right-to-left runs are mirrored, and
// every line is put in visual order by the Unicode bidirectional algorithm, so digits and Latin
// words inside Arabic text keep reading left to right. The work is the engine's text shaping
// (engine/text_shaping.h), the same the draw list lays texts out with.

#include <string>
#include <string_view>

#include "engine/text_shaping.h"

namespace vantrel {

class RtlTextShaper {
 public:
  using Direction = engine::TextDirection;

  // UTF-8 in, UTF-8 out. Each line (text between line or paragraph separators, which are kept) is
  // ordered on its own, so lines stay in their top-to-bottom order. Invalid UTF-8 bytes become
  // U+FFFD. Bidirectional controls, joiners and the slots that ligatures leave behind are removed:
  // they have done their work once the text is shaped and ordered.
  static std::string Shape(std::string_view logical, Direction direction = Direction::RightToLeft) {
    return engine::ShapeToVisualOrder(logical, direction);
  }
};

}  // namespace vantrel
