#pragma once
// Draws the world with SDL's renderer: every active Image and Text in hierarchy (draw) order as a
// textured quad under its node's full transform chain (SDL_RenderGeometry), colour and alpha
// multiplied by every AlphaGroup above it, clipped by every RectMask above it. SDL clips to
// axis-aligned rectangles only, so a rotated mask clips to the axis-aligned bounds of its rect.

#include <string>
#include <unordered_map>

#include "engine/backend.h"
#include "engine/ui_elements.h"
#include "platform/sdl/sprite_cache.h"
#include "platform/sdl/text_layout.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {
class Node;
class Resources;
class World;
}  // namespace engine

namespace platform::sdl {

class FontSet;

class SdlRenderer : public engine::Renderer {
 public:
  // Draws on `renderer` (a window's or a software renderer on a surface); texts use `fonts`.
  SdlRenderer(SDL_Renderer* renderer, FontSet& fonts);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  engine::Vec2 ScreenSize() const override;
  // Draws the frame and presents it.
  void Render(const engine::World& world) override;
  // Draws the frame without presenting it.
  void Draw(const engine::World& world);

  // Resources for a world that has no application (tests drawing a bare world).
  void SetResources(const engine::Resources* resources) { resources_ = resources; }

  // What was drawn last, as an RGBA32 surface (the caller frees it); null on failure. Reliable on the
  // software renderer used offscreen.
  SDL_Surface* ReadPixels() const;
  // Writes what was drawn last as a PNG; false (logged) on failure.
  bool SavePng(const std::string& path) const;

  long framesPresented() const { return presented_; }
  SpriteCache& sprites() { return sprites_; }
  size_t TextTextureCount() const { return texts_.size(); }

  // Texts are drawn at most this many pixels tall per line (larger ones are scaled up).
  static constexpr int kMaxTextPixelSize = 512;

 private:
  struct DrawState {
    float alpha = 1.0f;
    bool clipped = false;
    int clipX = 0, clipY = 0, clipW = 0, clipH = 0;
  };
  struct TextEntry {
    std::string text;
    std::string language;
    int pixelSize = 0;
    int wrapWidth = 0;
    bool bold = false;
    bool visualOrder = false;
    engine::TextAlign alignment = engine::TextAlign::Center;
    SDL_Texture* texture = nullptr;  // null: nothing to draw (empty, or no font)
    int width = 0;
    int height = 0;
    long lastUsed = 0;
  };

  void DrawNode(const engine::Node& node, DrawState state);
  void DrawImage(const engine::Image& image, const DrawState& state);
  void DrawText(const engine::Text& text, const DrawState& state);
  void ApplyClip(const DrawState& state);
  TextEntry& TextTexture(const engine::Text& text, int pixelSize, int wrapWidth);
  void EndFrame();

  SDL_Renderer* renderer_;
  FontSet& fonts_;
  TextLayout layout_;
  SpriteCache sprites_;
  const engine::Resources* resources_ = nullptr;
  const engine::Resources* frameResources_ = nullptr;
  // Keyed by the Text drawn. A key is never dereferenced: an entry is reused only when every input
  // of the picture matches, so a new Text at a recycled address cannot show a stale picture.
  std::unordered_map<const engine::Text*, TextEntry> texts_;
  bool fontsTried_ = false;  // the font list is read from the content on the first text drawn
  float screenHeight_ = 0.0f;
  bool clipActive_ = false;
  int clip_[4] = {0, 0, 0, 0};
  long frame_ = 0;
  long presented_ = 0;
};

}  // namespace platform::sdl
