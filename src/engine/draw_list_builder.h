#pragma once
// Turns the scene tree into the frame's draw list in one walk, top down, carrying the world matrix,
// the alpha of the groups above and the clip rect of the masks above. What it decides, a backend
// only carries out:
// - inactive nodes, disabled graphics and everything under a fully transparent group are left out,
//   and so is any graphic whose alpha rounds to nothing;
// - every enabled AlphaGroup multiplies its alpha into the colour of everything below it;
// - a RectMask clips its subtree (not its own graphics) to the screen-aligned bounds of its rect,
//   intersected with the masks above it; rotated masks clip to those bounds;
// - an Image with preserveAspect is fitted inside its rect with the sprite's own aspect, the spare
//   room split as the pivot splits the rect;
// - a Text is laid out at the pixel size it has on screen (so it is sharp at any canvas scale) and
//   placed by its alignment; upright text drawn at its own size lands on whole pixels.
// Laid-out texts are cached per Text and kept while they are drawn; a change of any input of the
// layout (string, size, wrap width, weight, alignment, language, order) lays it out again.

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/draw_list.h"
#include "engine/math.h"
#include "engine/text_layout.h"
#include "engine/ui_elements.h"

namespace engine {

class Node;
class Resources;
class TextMetrics;
class World;

class DrawListBuilder {
 public:
  // Builds `out` from the world's tree. `content` gives the sprites' natural sizes (for aspect
  // fitting; null: no fitting); texts are laid out with `metrics` (null: texts are not drawn).
  void Build(const World& world, const Resources* content, TextMetrics* metrics, DrawList& out);

  size_t CachedTextCount() const { return m_texts.size(); }

  // Texts are laid out at most this many pixels tall per line (larger ones are scaled up).
  static constexpr int kMaxTextPixelSize = 512;
  // A laid-out text not drawn for this many frames is forgotten.
  static constexpr long kKeepFrames = 300;

 private:
  struct State {
    Affine2 world;
    bool root = true;  // no parent: the node's local matrix is its world matrix
    float alpha = 1.0f;
    bool clipped = false;
    PixelRect clip;
  };
  struct TextEntry {
    std::string text;
    std::string language;
    int pixelSize = 0;
    int wrapWidth = 0;
    bool bold = false;
    bool visualOrder = false;
    TextAlign alignment = TextAlign::Center;
    bool laidOut = false;
    std::shared_ptr<const TextBlock> block;  // null: nothing to draw
    long lastUsed = 0;
  };

  void Visit(const Node& node, const State& parent);
  void VisitElements(const Node& node, State& state, bool& masked);
  void AddImage(const Image& image, const State& state);
  void AddText(const Text& text, const State& state);
  DrawItem& AddItem(const Node& node, const State& state);
  std::shared_ptr<const TextBlock> LaidOut(const Text& text, int pixelSize, int wrapWidth);
  std::optional<Vec2> SpriteSize(const std::string& path);

  // For the build under way.
  DrawList* m_out = nullptr;
  const Resources* m_content = nullptr;
  TextMetrics* m_metrics = nullptr;
  float m_screenHeight = 0.0f;

  TextLayouter m_layouter;
  // Keyed by the Text drawn. A key is never dereferenced: an entry is reused only when every input
  // of the layout matches, so a new Text at a recycled address cannot show a stale layout.
  std::unordered_map<const Text*, TextEntry> m_texts;
  std::unordered_map<std::string, std::optional<Vec2>> m_spriteSizes;  // natural sizes by sprite path
  long m_frame = 0;
};

}  // namespace engine
