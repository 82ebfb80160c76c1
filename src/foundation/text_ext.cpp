/*
 * Reads and writes a text element's colour in place; channel replacement goes through ColorExt,
 * while alpha is stored as given, without clamping.
 */
#include "foundation/text_ext.h"

#include "engine/ui_elements.h"
#include "foundation/color_ext.h"

namespace vantrel {

void TextExt::SetColor(engine::Text& text, std::span<const float> rgba) {
  text.color = ColorExt::ReplaceChannels(text.color, rgba);
}

void TextExt::SetAlpha(engine::Text& text, float alpha) {
  text.color.a = alpha;
}
float TextExt::Alpha(const engine::Text& text) {
  return text.color.a;
}

}  // namespace vantrel
