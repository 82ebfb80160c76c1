#pragma once
// Colour and alpha of text elements, with the same rules as for images.

#include <span>

namespace engine {
class Text;
}  // namespace engine

namespace vantrel {

class TextExt {
 public:
  // Replaces r, g, b, a of the current colour in that order with the given values (the first n <= 4).
  static void SetColor(engine::Text& text, std::span<const float> rgba);
  static void SetAlpha(engine::Text& text, float alpha);
  static float Alpha(const engine::Text& text);
};

}  // namespace vantrel
