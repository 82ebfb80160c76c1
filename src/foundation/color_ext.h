#pragma once
// Colours as hex text ("RRGGBBAA", upper case, no prefix) and as float arrays.

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "engine/math.h"

namespace vantrel {

class ColorExt {
 public:
  // Each channel clamped to [0, 1] (NaN as 0), times 255, rounded half to even, as two upper-case hex digits:
  // eight characters, r g b a.
  static std::string ColorToHex(engine::Color color);
  // Every "0x" and then every "#" is removed; r, g and b are read from the digit pairs at 0, 2 and 4, alpha
  // from 6 when exactly eight characters remain (otherwise 255); each divided by 255. Text that does not
  // hold that many hex digits is logged and gives opaque white.
  static engine::Color HexToColor(std::string_view hex);
  // The colour of `hex` with `alpha`, written back as hex.
  static std::string ColorWithNewAlpha(std::string_view hex, float alpha);
  static std::array<float, 4> ToFloats(engine::Color color) { return {color.r, color.g, color.b, color.a}; }
  // `color` with r, g, b, a replaced in that order by the first (at most four) values.
  static engine::Color ReplaceChannels(engine::Color color, std::span<const float> rgba);
};

}  // namespace vantrel
