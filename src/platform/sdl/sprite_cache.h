#pragma once
// Sprite textures by resource path. An SVG is rasterised by SDL2_image at the size it is drawn:
// a picture copied upright gets a raster exactly as many pixels as it covers on screen, so the copy
// is 1:1 (sharp, and the software renderer's plain blit instead of a scaled one). Two kinds of
// drawing are served from size buckets instead: a picture whose size is changing (a tween scaling
// it; rasterising every frame would cost far more than the frame) from coarse ones (steps of
// 2^(1/4)) until its drawer holds one size for two drawn frames, and a turned or cut picture, which
// is resampled anyway, from fine ones (steps of 2^(1/16), at most about 4.4 % larger), so pictures
// of nearly the same size share one texture and batch together.
// A PNG is loaded once at its own size. Rasters unused for a while are released, and the least
// recently used ones go as soon as all of them together pass a byte budget. Each raster remembers
// whether it is opaque inside and whether its last row and column are too (a fractional size leaves
// them partly covered), so it can be drawn without blending where it hides what is behind.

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
    int width = 0;             // the texture's size in pixels
    int height = 0;
    // The part of the texture an upright copy shows: the whole of it, or the middle of a raster
    // that covers the copy's box 1:1 and overflows it by a pixel or two.
    struct Area {
      int x = 0, y = 0, w = 0, h = 0;
    };
    Area source;
    // Drawn from a raster of another size while its size settles: the next frame must be drawn
    // even if nothing else changed, so the settled size gets its own raster.
    bool provisional = false;
  };
  // How a picture is about to be drawn.
  struct Request {
    engine::Vec2 drawnPixels;  // its size on screen along its own axes
    // The whole screen pixels an upright copy of it fills; zero when it is turned, mirrored, cut or
    // shows part of its texture (then it is resampled, and drawn from a bucket).
    int copyWidth = 0;
    int copyHeight = 0;
    // Who draws it (its node; compared, never dereferenced): a drawer that drew the picture at
    // another size last frame, and not at this one, is changing its size. Null: always settled.
    const void* drawer = nullptr;
  };
  // The sprite at resource path `path` for drawing as `request` says. A sprite that cannot be loaded
  // gives a null texture (logged once per path).
  Sprite Get(const engine::Resources& resources, std::string_view path, const Request& request);
  // A turned picture `drawnPixels` large on screen.
  Sprite Get(const engine::Resources& resources, std::string_view path, engine::Vec2 drawnPixels) {
    return Get(resources, path, Request{drawnPixels});
  }

  // Called once per drawn frame: releases rasters not drawn for `kKeepFrames` frames.
  void EndFrame();
  void Clear();

  // The most bytes of raster pixels kept at once (six full screens of a large phone, 1080 x 2340):
  // the least recently drawn rasters go first; the ones drawn this frame always stay.
  static constexpr size_t kDefaultByteBudget = 64u * 1024u * 1024u;
  void SetByteBudget(size_t bytes) { m_byteBudget = bytes; }
  size_t RasterBytes() const { return m_rasterBytes; }
  // How many rasters were made so far (each one an SVG parsed and drawn).
  long RastersMade() const { return m_rastersMade; }

  // The width an SVG drawn `pixels` wide is rasterised at: the next step of a geometric series of
  // 16 steps per doubling (at most about 4.4 % larger), so tiny size changes reuse the raster.
  static int SizeBucket(float pixels);
  // The width a picture whose size is in motion is rasterised at: the next step of 4 per doubling
  // (at most about 19 % larger).
  static int MotionBucket(float pixels);
  static constexpr long kKeepFrames = 300;
  static constexpr int kMaxRasterSize = 4096;
  // The most pixels an upright copy's raster may overflow its box by and still be copied 1:1 (its
  // middle shown): each side of the box is rounded to whole pixels on its own, so a picture drawn in
  // its own aspect can need one more row or column than the box on one axis.
  static constexpr int kMaxCrop = 2;
  // The height of the box an SVG of `naturalSize` is rasterised into at `width`: its own aspect,
  // 1 to kMaxRasterSize.
  static int RasterHeight(engine::Vec2 naturalSize, int width);

  size_t RasterCount() const;

 private:
  struct Raster {
    int width = 0;
    int height = 0;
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
    // The sizes each drawer asked for in the last drawn frame and in this one.
    struct Seen {
      const void* drawer;
      engine::Vec2 drawnPixels;
    };
    std::vector<Seen> seenLast;
    std::vector<Seen> seenNow;
    long seenFrame = -1;
  };
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  Entry& Lookup(const engine::Resources& resources, std::string_view path);
  // Rasterises the SVG into a `width` x `height` box (the picture fitted inside, its aspect kept).
  Raster Rasterise(Entry& entry, int width, int height);
  // Whether the drawer drew the picture at this size last frame too (or is new to it).
  bool SettledSize(Entry& entry, const Request& request);
  Sprite Use(Raster& raster, const Entry& entry, bool provisional, Sprite::Area crop);
  static Sprite Missing(const Entry& entry);
  // Keeps a new raster, then releases least recently used ones (not drawn this frame) past the
  // byte budget.
  Raster& Keep(Entry& entry, Raster raster);
  void ReleaseOverBudget();
  static size_t BytesOf(const Raster& raster) {
    return static_cast<size_t>(raster.width) * static_cast<size_t>(raster.height) * 4u;
  }
  // The surface as a texture (the surface is freed); a null texture on failure.
  static Raster MakeRaster(SDL_Renderer* renderer, SDL_Surface* surface);

  SDL_Renderer* m_renderer;
  std::unordered_map<std::string, Entry, Hash, std::equal_to<>> m_entries;
  long m_frame = 0;
  size_t m_byteBudget = kDefaultByteBudget;
  size_t m_rasterBytes = 0;
  long m_rastersMade = 0;
};

}  // namespace platform::sdl
