#pragma once
// Sprite textures by resource path. An SVG is rasterised by SDL2_image at the size it is drawn,
// rounded up to a size bucket so that a sprite whose scale is animated is not rasterised again every
// frame; a PNG is loaded once at its own size. Textures unused for a while are released. Each raster
// remembers whether it is opaque inside and whether its last row and column are too (a fractional
// size leaves them partly covered), so it can be drawn without blending where it hides what is behind.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {
class Resources;
}

namespace platform::sdl {

class SpriteCache {
 public:
  explicit SpriteCache(SDL_Renderer* renderer) : m_renderer(renderer) {}
  ~SpriteCache();
  SpriteCache(const SpriteCache&) = delete;
  SpriteCache& operator=(const SpriteCache&) = delete;

  struct Sprite {
    SDL_Texture* texture = nullptr;
    engine::Vec2 naturalSize;  // the file's own size (an SVG's width and height)
    bool opaque = false;       // every pixel but the last row and column is fully opaque
    bool edgesOpaque = false;  // and so are the last row and column
  };
  // The sprite at resource path `path` for drawing `drawnPixels` large on screen. A sprite that
  // cannot be loaded gives a null texture (logged once per path).
  Sprite Get(const engine::Resources& resources, std::string_view path, engine::Vec2 drawnPixels);

  // Called once per frame: releases rasters not drawn for `kKeepFrames` frames.
  void EndFrame();
  void Clear();

  // The width an SVG drawn `pixels` wide is rasterised at: the next step of a geometric series of
  // 16 steps per doubling (at most about 4.4 % larger), so tiny size changes reuse the raster.
  static int SizeBucket(float pixels);
  static constexpr long kKeepFrames = 300;
  static constexpr int kMaxRasterSize = 4096;
  // The height of the box an SVG of `naturalSize` is rasterised into at `width`: its own aspect,
  // 1 to kMaxRasterSize.
  static int RasterHeight(engine::Vec2 naturalSize, int width);

  size_t RasterCount() const;

 private:
  struct Raster {
    int width = 0;
    SDL_Texture* texture = nullptr;
    bool opaque = false;
    bool edgesOpaque = false;
    long lastUsed = 0;
  };
  struct Entry {
    std::string file;
    bool svg = false;
    bool failed = false;
    bool clampLogged = false;  // drawn larger than the largest raster (logged once)
    engine::Vec2 naturalSize{100.0f, 100.0f};
    std::vector<Raster> rasters;
  };
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  Entry& Lookup(const engine::Resources& resources, std::string_view path);
  Raster Rasterise(Entry& entry, int width);
  // The surface as a texture (the surface is freed); a null texture on failure.
  static Raster MakeRaster(SDL_Renderer* renderer, SDL_Surface* surface);

  SDL_Renderer* m_renderer;
  std::unordered_map<std::string, Entry, Hash, std::equal_to<>> m_entries;
  long m_frame = 0;
};

}  // namespace platform::sdl
