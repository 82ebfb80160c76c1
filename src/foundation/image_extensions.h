#pragma once
// Reading and writing images: their sprite, placement, size limit and colour.

#include <span>
#include <string>
#include <string_view>

#include "engine/math.h"
#include "foundation/image_data.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace vantrel {

class ImageExtensions {
 public:
  // Sets the sprite, then the rotation, then the size, then the anchored position.
  static void SetImageData(engine::Image& image, const std::string& sprite,
                           const vantrel::ImageData& imgData);
  // The sprite's name: the last part of its resource path ("sprites/bath/sponge" -> "sponge"), the key
  // pictures are known by; empty when the image shows no sprite.
  static std::string SpriteName(const engine::Image& image);
  // (SpriteName, anchored position, size rounded to two decimals, rotation).
  static vantrel::ImageData ImageData(const engine::Image& image);
  // The sprite's natural size first, then at most maxSize on the larger side.
  static void SetMaxSize(engine::Image& image, float maxSize);
  // Starts from the current colour and replaces r, g, b, a in that order with the given values (n <= 4
  // values replace the first n; more are ignored).
  static void SetColor(engine::Image& image, std::span<const float> rgba);
  static void SetColor(engine::Image& image, engine::Color color);
  static void SetAlpha(engine::Image& image, float alpha);
  static float Alpha(const engine::Image& image);
  static void SetPos(engine::Image& image, engine::Vec2 pos);
  // Moves the image under another UI rect, keeping where it is on screen.
  static void SetParent(engine::Image& image, engine::RectTransform& parent);
};

// The name rule of SpriteName for any sprite path, so lists of sprites can be keyed the same way.
std::string SpriteNameOf(std::string_view spritePath);

}  // namespace vantrel
