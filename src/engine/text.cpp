/*
 * Lists a text's fields and alignment names for reflection, and turns an alignment into a fraction
 * of the spare space on each axis.
 */
#include "engine/text.h"

#include <array>

namespace engine {

namespace {
// The values must match TextAlign's declaration order, which starts at 0: Center is fifth, hence
// 4.
constexpr std::array<EnumEntry, 9> kTextAlignNames{{
    {"TopLeft", 0},
    {"Top", 1},
    {"TopRight", 2},
    {"Left", 3},
    {"Center", 4},
    {"Right", 5},
    {"BottomLeft", 6},
    {"Bottom", 7},
    {"BottomRight", 8},
}};
}  // namespace

// The argument only selects the overload; its value is ignored.
std::span<const EnumEntry> EnumEntriesOf(TextAlign) {
  return kTextAlignNames;
}

void Text::Reflect(Fields& f) {
  Graphic::Reflect(f);
  f.Field("text", text);
  f.Field("fontSize", fontSize);
  f.Field("alignment", alignment);
  f.Field("wrap", wrap);
  f.Field("bold", bold);
  f.Field("language", language);
  f.Field("visualOrder", visualOrder);
}

float HorizontalFraction(TextAlign a) {
  switch (a) {
    case TextAlign::TopLeft:
    case TextAlign::Left:
    case TextAlign::BottomLeft:
      return 0.0f;
    case TextAlign::TopRight:
    case TextAlign::Right:
    case TextAlign::BottomRight:
      return 1.0f;
    // Top, Center and Bottom land here: TextLayouter starts a 60 pixel line in a 100 pixel block
    // at 20.
    default:
      return 0.5f;
  }
}

float VerticalFraction(TextAlign a) {
  switch (a) {
    case TextAlign::TopLeft:
    case TextAlign::Top:
    case TextAlign::TopRight:
      return 0.0f;
    case TextAlign::BottomLeft:
    case TextAlign::Bottom:
    case TextAlign::BottomRight:
      return 1.0f;
    default:
      return 0.5f;
  }
}

}  // namespace engine
