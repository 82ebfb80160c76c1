/*
 * Applies authored placements to images and captures them back. Placement goes through the image's
 * rect, while sprite and colour are set on the image itself. The two directions are not symmetric:
 * applying takes the sprite as a separate argument, capturing keeps only its short name.
 */
#include "foundation/image_extensions.h"

#include "engine/node.h"
#include "engine/ui_elements.h"
#include "foundation/color_ext.h"
#include "foundation/ui_rect_extensions.h"

namespace vantrel {

std::string SpriteNameOf(std::string_view spritePath) {
  // A path without a slash is its own name; one that ends in a slash gives an empty name.
  const size_t slash = spritePath.find_last_of('/');
  return std::string(slash == std::string_view::npos ? spritePath : spritePath.substr(slash + 1));
}

void ImageExtensions::SetImageData(engine::Image& image, const std::string& sprite,
                                   const vantrel::ImageData& imgData) {
  // The sprite comes from the argument; imgData.m_spriteName is not read here.
  image.sprite = sprite;
  UiRectExtensions::SetRotation(image.rect(), imgData.m_rotation);
  UiRectExtensions::SetSize(image.rect(), imgData.m_size);
  image.rect().anchoredPosition = imgData.m_pos;
}

std::string ImageExtensions::SpriteName(const engine::Image& image) {
  return SpriteNameOf(image.sprite);
}

vantrel::ImageData ImageExtensions::ImageData(const engine::Image& image) {
  const engine::RectTransform& rt = image.rect();
  return vantrel::ImageData(SpriteName(image), rt.anchoredPosition, UiRectExtensions::Size(rt, true),
                            UiRectExtensions::Rotation(rt));
}

void ImageExtensions::SetMaxSize(engine::Image& image, float maxSize) {
  // Going back to the native size first keeps a limit from an earlier call from carrying over.
  image.SetNativeSize();
  UiRectExtensions::SetMaxSize(image.rect(), maxSize);
}

void ImageExtensions::SetColor(engine::Image& image, std::span<const float> rgba) {
  image.color = ColorExt::ReplaceChannels(image.color, rgba);
}

void ImageExtensions::SetColor(engine::Image& image, engine::Color color) {
  image.color = color;
}
void ImageExtensions::SetAlpha(engine::Image& image, float alpha) {
  image.color.a = alpha;
}
float ImageExtensions::Alpha(const engine::Image& image) {
  return image.color.a;
}
void ImageExtensions::SetPos(engine::Image& image, engine::Vec2 pos) {
  image.rect().anchoredPosition = pos;
}

void ImageExtensions::SetParent(engine::Image& image, engine::RectTransform& parent) {
  // If either side has no node, the image stays where it is.
  if (image.node() && parent.node()) image.node()->SetParent(parent.node(), true);
}

}  // namespace vantrel
