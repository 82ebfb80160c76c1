#pragma once

#include <span>
#include <string>

#include "engine/graphic.h"

namespace engine {

enum class TextAlign { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
std::span<const EnumEntry> EnumEntriesOf(TextAlign);
// Where an alignment puts text in its box: 0 left, 0.5 centre, 1 right.
float HorizontalFraction(TextAlign align);
// 0 top, 0.5 middle, 1 bottom.
float VerticalFraction(TextAlign align);

class Text final : public Graphic {
  QF_BEHAVIOUR(Text)

 public:
  Text() { catchesTouches = false; }
  void Reflect(Fields& f) override;

  std::string text;
  float fontSize = 40.0f;
  TextAlign alignment = TextAlign::Center;
  bool wrap = true;
  bool bold = false;
  // The language whose fonts to prefer ("jp" for Japanese forms, "ch" for simplified Chinese);
  // empty follows the application's current language.
  std::string language;
  // The string is already shaped and in visual order (right-to-left text turned into presentation
  // forms and reordered, as the localization refresh does for Arabic): draw it left to right as it
  // is, without reordering or reshaping it again.
  bool visualOrder = false;
};

}  // namespace engine
