#pragma once
// Authored float arrays as vectors and colours.

#include <span>

#include "engine/math.h"

namespace vantrel {

class FloatExt {
 public:
  // (f[0], f[1]); missing values are logged and read as 0.
  static engine::Vec2 ToVector2(std::span<const float> f);
  // (f[0], f[1], f[2], f[3]); missing values are logged and read as 0 (alpha as 1).
  static engine::Color ToColor(std::span<const float> f);
};

}  // namespace vantrel
