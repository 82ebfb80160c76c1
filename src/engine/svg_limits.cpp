#include "engine/svg_limits.h"

#include <cmath>

namespace engine {

namespace {

bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

size_t CountSvgElements(std::string_view svgText, size_t stopAfter) {
  // A '<' before a letter opens an element; closing tags, comments, declarations and processing
  // instructions do not. One inside a comment or CDATA counts too, which only errs on the safe side.
  size_t count = 0;
  for (size_t at = svgText.find('<'); at != std::string_view::npos && count <= stopAfter;
       at = svgText.find('<', at + 1))
    if (at + 1 < svgText.size() && IsAsciiLetter(svgText[at + 1])) ++count;
  return count;
}

std::string SvgOverLimits(std::string_view svgText, Vec2 naturalSize) {
  if (svgText.size() > SvgLimits::kMaxBytes)
    return "is " + std::to_string(svgText.size()) + " bytes, more than " +
           std::to_string(SvgLimits::kMaxBytes);
  const size_t elements = CountSvgElements(svgText, SvgLimits::kMaxElements);
  if (elements > SvgLimits::kMaxElements)
    return "has more than " + std::to_string(SvgLimits::kMaxElements) + " elements";
  const float w = naturalSize.x, h = naturalSize.y;
  if (!std::isfinite(w) || !std::isfinite(h) || !(w > 0.0f) || !(h > 0.0f))
    return "has no usable width and height";
  const auto side = static_cast<float>(SvgLimits::kMaxRasterSide);
  if (w / h > side || h / w > side)
    return "is more than " + std::to_string(SvgLimits::kMaxRasterSide) + " times as long as it is wide";
  return {};
}

}  // namespace engine
