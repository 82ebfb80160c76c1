#pragma once

#include <string>
#include <string_view>

#include "engine/math.h"

namespace engine {

// A sprite file's natural size: an SVG's width and height attributes (or its viewBox), a PNG's
// header. False (size untouched) when the text holds no usable size.
bool SvgNativeSize(std::string_view svgText, Vec2& size);
bool PngNativeSize(std::string_view pngBytes, Vec2& size);
// Reads the start of the file at `filePath` and dispatches on its content (PNG signature or SVG).
bool SpriteFileNativeSize(const std::string& filePath, Vec2& size);

}  // namespace engine
