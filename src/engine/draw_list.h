#pragma once
// What one frame draws, back to front: made by the engine from the scene tree (DrawListBuilder) and
// only submitted by a backend, so what is drawn where can be checked without one. Positions are
// screen pixels, origin at the bottom left, y up, like every world position of the engine.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/math.h"

namespace engine {

class Node;
struct TextBlock;

// Whole screen pixels x0 <= x < x1, y0 <= y < y1 (y up).
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  bool operator==(const PixelRect&) const = default;
};

// Axis-aligned bounds in screen pixels (y up).
struct ScreenBox {
  Vec2 min;
  Vec2 max;
  bool Empty() const { return !(max.x > min.x && max.y > min.y); }
  bool Overlaps(const ScreenBox& o) const {
    return !Empty() && !o.Empty() && min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
  }
};

enum class DrawKind : uint8_t {
  Quad,  // a sprite, or a plain colour when there is no texture
  Text,  // a laid-out text block, rasterised by the backend
};

// Opaque: nothing behind shows through wherever the picture itself is opaque (its colour's alpha is
// 1), so a backend may draw a texture with no transparent pixel, or a plain colour, without blending.
enum class DrawBlend : uint8_t { Blend, Opaque };

struct DrawItem {
  DrawKind kind = DrawKind::Quad;
  // Corners in screen pixels: the rect's bottom left, bottom right, top right and top left in its
  // own frame (on screen they turn and mirror with it).
  std::array<Vec2, 4> corners{};
  // Texture coordinates of each corner; (0, 0) is the texture's top left, (1, 1) its bottom right.
  std::array<Vec2, 4> uv{};
  // The graphic's colour with the alpha of every group above it multiplied in.
  Color color;
  // Quads: the sprite's resource path; empty draws the plain colour.
  std::string texture;
  // How large the picture is on screen, in pixels along its own axes (a vector sprite is rasterised
  // for that size); for text, the block's size.
  Vec2 pixelSize;
  bool clipped = false;
  PixelRect clip;  // when clipped: only pixels inside are drawn
  DrawBlend blend = DrawBlend::Blend;
  // Text items: the lines and runs to draw, shared with the layout cache (a new block whenever the
  // text changes, so a backend may key its pictures by the block).
  std::shared_ptr<const TextBlock> text;
  // The node that drew it, to tell items apart; compared, never dereferenced by a backend.
  const Node* node = nullptr;

  // Axis-aligned bounds of what can show: the corners' bounds, cut by the clip rect.
  ScreenBox VisibleBounds() const;
  // Length of the bottom and left edges: the drawn width and height however the item is turned.
  Vec2 DrawnSize() const;
  // Same picture: everything but the node compared.
  bool SamePicture(const DrawItem& other) const;
};

class DrawList {
 public:
  // Empties the list, keeping its storage (and each slot's strings) for the next frame.
  void Clear();
  // The next item, a slot reused from an earlier frame: the builder sets every field.
  DrawItem& Add();

  size_t size() const { return m_count; }
  bool empty() const { return m_count == 0; }
  const DrawItem& operator[](size_t i) const { return m_items[i]; }
  std::span<const DrawItem> items() const { return {m_items.data(), m_count}; }
  std::span<const DrawItem>::iterator begin() const { return items().begin(); }
  std::span<const DrawItem>::iterator end() const { return items().end(); }

  // The first item drawn by `node`, or null.
  const DrawItem* FindByNode(const Node* node) const;

  // Makes this list equal to `other`, reusing storage.
  void CopyFrom(const DrawList& other);
  // The same picture: same screen and the same items in the same order.
  bool SamePicture(const DrawList& other) const;

  Vec2 screenSize;

 private:
  std::vector<DrawItem> m_items;
  size_t m_count = 0;
};

}  // namespace engine
