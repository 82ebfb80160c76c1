#pragma once
// What an SVG may ask of the rasteriser. A picture is parsed whole and every element is rasterised
// each time it is drawn at a new size, so a file with hundreds of thousands of shapes freezes the
// game for minutes; the game's own art has a few hundred at most. Pictures may also come from the
// network (cross-promotion), so the limits are checked before the file reaches the SVG library.

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/math.h"

namespace engine {

struct SvgLimits {
  static constexpr size_t kMaxBytes = 1024 * 1024;
  static constexpr size_t kMaxElements = 4096;
  // The longest side of a raster, and so the most a picture's sides may differ: a picture more
  // than this many times as tall as wide (or as wide as tall) cannot be one pixel on its short side
  // without passing the limit on the long one.
  static constexpr int kMaxRasterSide = 4096;
};

// The number of elements (start tags) in an SVG's text, counted no further than `stopAfter`.
size_t CountSvgElements(std::string_view svgText, size_t stopAfter);
// Empty when an SVG of this text and natural size may be rasterised; otherwise why not, as the end
// of a log line ("has 200000 elements, more than 4096").
std::string SvgOverLimits(std::string_view svgText, Vec2 naturalSize);

}  // namespace engine
