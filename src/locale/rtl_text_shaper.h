#pragma once
// The right-to-left text shaping helper: turns logical-order text (as typed, as stored in the
// language tables) into what a left-to-right renderer can draw character by character. Arabic
// letters become their joined presentation forms (initial, medial, final, isolated, and the
// mandatory lam-alef ligatures), brackets in right-to-left runs are mirrored, and every line is put
// in visual order by the Unicode bidirectional algorithm, so digits and Latin words inside Arabic
// text keep reading left to right. Built on GNU FriBidi.

#include <string>
#include <string_view>

namespace vantrel {

class RtlTextShaper {
 public:
  // The direction of a paragraph, which decides where neutral characters (spaces, punctuation) and
  // embedded runs of the other direction go.
  enum class Direction {
    RightToLeft,  // an Arabic interface: every paragraph reads from the right
    LeftToRight,
    FromText,  // the paragraph's first strong character decides; left to right when it has none
  };

  // UTF-8 in, UTF-8 out. Each line (text between line or paragraph separators, which are kept) is
  // ordered on its own, so lines stay in their top-to-bottom order. Invalid UTF-8 bytes become
  // U+FFFD. Bidirectional controls, joiners and the slots that ligatures leave behind are removed:
  // they have done their work once the text is shaped and ordered.
  static std::string Shape(std::string_view logical, Direction direction = Direction::RightToLeft);
};

}  // namespace vantrel
