#include "platform/sdl/sprite_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/log.h"
#include "engine/resources.h"
#include "engine/svg_limits.h"
#include "engine/ui_elements.h"

namespace platform::sdl {

namespace {

struct Opacity {
  bool inside = false;  // every pixel but the last row and column is fully opaque
  bool edges = false;   // so are the last row and column
};

// How much of the surface hides what is behind it. An SVG whose size is not a whole number of pixels
// at the drawn scale comes out with a partly covered last row or column: the rest of it can still be
// copied without blending (a full-screen background is drawn ten times cheaper that way), but that
// edge must be blended, or it shows as a hard line where two pictures meet.
Opacity OpacityOf(SDL_Surface* surface) {
  const SDL_PixelFormat* f = surface->format;
  if (f->Amask == 0) {
    const bool opaque = f->palette == nullptr;  // no alpha channel (a palette may hold a colour key)
    return {opaque, opaque};
  }
  if (f->BytesPerPixel != 4) return {};  // not worth scanning: blend it
  if (SDL_LockSurface(surface) != 0) return {};
  const int rows = surface->h > 1 ? surface->h - 1 : surface->h;
  const int columns = surface->w > 1 ? surface->w - 1 : surface->w;
  auto row = [surface](int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
  };
  Opacity opacity;
  opacity.inside = true;
  for (int y = 0; y < rows && opacity.inside; ++y) {
    const Uint32* pixels = row(y);
    for (int x = 0; x < columns; ++x)
      if ((pixels[x] & f->Amask) != f->Amask) {
        opacity.inside = false;
        break;
      }
  }
  if (opacity.inside) {
    opacity.edges = true;
    const Uint32* last = row(surface->h - 1);
    for (int x = 0; x < surface->w && opacity.edges; ++x) opacity.edges = (last[x] & f->Amask) == f->Amask;
    for (int y = 0; y < surface->h && opacity.edges; ++y)
      opacity.edges = (row(y)[surface->w - 1] & f->Amask) == f->Amask;
  }
  SDL_UnlockSurface(surface);
  return opacity;
}

}  // namespace

SpriteCache::Raster SpriteCache::MakeRaster(SDL_Renderer* renderer, SDL_Surface* surface) {
  Raster raster;
  if (!surface) return raster;
  raster.width = surface->w;
  raster.height = surface->h;
  const Opacity opacity = OpacityOf(surface);
  raster.opaque = opacity.inside;
  raster.edgesOpaque = opacity.edges;
  raster.texture = SDL_CreateTextureFromSurface(renderer, surface);
  SDL_FreeSurface(surface);
  if (!raster.texture) return raster;
  SDL_SetTextureBlendMode(raster.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(raster.texture, SDL_ScaleModeLinear);
  return raster;
}

static_assert(engine::SvgLimits::kMaxRasterSide == SpriteCache::kMaxRasterSize);

int SpriteCache::RasterHeight(engine::Vec2 naturalSize, int width) {
  const double h = std::ceil(static_cast<double>(width) * naturalSize.y / naturalSize.x - 1e-6);
  if (!(h >= 1.0)) return 1;
  return h >= kMaxRasterSize ? kMaxRasterSize : static_cast<int>(h);
}

SpriteCache::~SpriteCache() {
  Clear();
}

void SpriteCache::Clear() {
  for (auto& [path, entry] : m_entries)
    for (Raster& r : entry.rasters) SDL_DestroyTexture(r.texture);
  m_entries.clear();
  m_rasterBytes = 0;
}

namespace {

// The next step at or above `pixels` of a geometric series of `steps` steps per doubling, in whole
// pixels, 1 to the largest raster.
int Bucket(float pixels, double steps) {
  if (!(pixels > 1.0f)) return 1;
  if (pixels >= static_cast<float>(SpriteCache::kMaxRasterSize)) return SpriteCache::kMaxRasterSize;
  const double step = std::ceil(steps * std::log2(static_cast<double>(pixels)) - 1e-9);
  const int bucket = static_cast<int>(std::ceil(std::exp2(step / steps) - 1e-6));
  return std::clamp(std::max(bucket, static_cast<int>(std::ceil(pixels))), 1, SpriteCache::kMaxRasterSize);
}

}  // namespace

int SpriteCache::SizeBucket(float pixels) {
  return Bucket(pixels, 16.0);
}

int SpriteCache::MotionBucket(float pixels) {
  return Bucket(pixels, 4.0);
}

size_t SpriteCache::RasterCount() const {
  size_t n = 0;
  for (const auto& [path, entry] : m_entries) n += entry.rasters.size();
  return n;
}

SpriteCache::Entry& SpriteCache::Lookup(const engine::Resources& resources, std::string_view path) {
  if (auto it = m_entries.find(path); it != m_entries.end()) return it->second;
  Entry& entry = m_entries[std::string(path)];
  const std::optional<std::string> file = resources.FilePath(path);
  if (!file) {
    engine::Log::Error("sprite " + std::string(path) + ": no such file in the content folder");
    entry.failed = true;
    return entry;
  }
  entry.file = *file;
  std::string ext = resources.Extension(path);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  entry.svg = ext == ".svg";
  // An SVG's natural size is read from its header (cheap: nothing is rasterised at start-up). One
  // without a size is refused here: SDL2_image would refuse it too, and leak the parsed image.
  if (entry.svg) {
    engine::Vec2 size;
    if (!engine::SpriteFileNativeSize(entry.file, size) || !(size.x > 0.0f) || !(size.y > 0.0f)) {
      engine::Log::Error("sprite " + std::string(path) + ": " + entry.file +
                         " is not an SVG with a width and height (or a viewBox)");
      entry.failed = true;
      return entry;
    }
    // The whole file is checked against the rasteriser's limits once, before it is ever parsed.
    std::string why;
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(entry.file, ec);
    if (ec) {
      why = "cannot be read";
    } else if (bytes > engine::SvgLimits::kMaxBytes) {
      why =
          "is " + std::to_string(bytes) + " bytes, more than " + std::to_string(engine::SvgLimits::kMaxBytes);
    } else {
      std::ifstream in(entry.file, std::ios::binary);
      std::string text(static_cast<size_t>(bytes), '\0');
      in.read(text.data(), static_cast<std::streamsize>(text.size()));
      text.resize(static_cast<size_t>(in.gcount()));
      why = engine::SvgOverLimits(text, size);
    }
    if (!why.empty()) {
      engine::Log::Error("sprite " + std::string(path) + ": " + entry.file + " " + why + ": not drawn");
      entry.failed = true;
      return entry;
    }
    entry.naturalSize = size;
    return entry;
  }
  // A PNG is loaded once as it is, and that is also its texture. Its header is checked first: a
  // small file can ask for gigabytes of pixels, and the image library would try to allocate them.
  engine::Vec2 header;
  if (engine::SpriteFileNativeSize(entry.file, header) &&
      (header.x > static_cast<float>(kMaxRasterSize) || header.y > static_cast<float>(kMaxRasterSize))) {
    engine::Log::Error("sprite " + std::string(path) + ": " + entry.file + " is " +
                       std::to_string(static_cast<long long>(header.x)) + " x " +
                       std::to_string(static_cast<long long>(header.y)) + " pixels, more than " +
                       std::to_string(kMaxRasterSize) + " x " + std::to_string(kMaxRasterSize) +
                       ": not loaded");
    entry.failed = true;
    return entry;
  }
  SDL_Surface* natural = IMG_Load(entry.file.c_str());
  if (!natural || natural->w <= 0 || natural->h <= 0) {
    engine::Log::Error("sprite " + std::string(path) + ": cannot read " + entry.file + ": " + IMG_GetError());
    if (natural) SDL_FreeSurface(natural);
    entry.failed = true;
    return entry;
  }
  entry.naturalSize = {static_cast<float>(natural->w), static_cast<float>(natural->h)};
  if (Raster raster = MakeRaster(m_renderer, natural); raster.texture) {
    raster.lastUsed = m_frame;
    m_rasterBytes += BytesOf(raster);
    entry.rasters.push_back(raster);
  } else {
    engine::Log::Error("sprite " + std::string(path) + ": cannot make a texture: " + SDL_GetError());
    entry.failed = true;
  }
  return entry;
}

SpriteCache::Raster SpriteCache::Rasterise(Entry& entry, int width, int height) {
  SDL_RWops* rw = SDL_RWFromFile(entry.file.c_str(), "rb");
  if (!rw) return {};
  // The raster is asked for as a box, both sides given: the SVG library fits the picture inside it,
  // so however it reads the file's own size, it never allocates more than the box.
  SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, width, height);
  SDL_RWclose(rw);
  ++m_rastersMade;
  Raster raster = MakeRaster(m_renderer, surface);
  // The box asked for, whatever the reader made of it: that is what a later request looks for.
  raster.width = width;
  raster.height = height;
  return raster;
}

bool SpriteCache::SettledSize(Entry& entry, const Request& request) {
  if (entry.seenFrame != m_frame) {
    if (entry.seenFrame == m_frame - 1)
      std::swap(entry.seenLast, entry.seenNow);
    else
      entry.seenLast.clear();
    entry.seenNow.clear();
    entry.seenFrame = m_frame;
  }
  if (!request.drawer) return true;
  entry.seenNow.push_back({request.drawer, request.drawnPixels});
  bool drewIt = false;
  for (const Entry::Seen& seen : entry.seenLast) {
    if (seen.drawer != request.drawer) continue;
    if (seen.drawnPixels == request.drawnPixels) return true;
    drewIt = true;
  }
  // A drawer new to the picture settles at once: a picture that appears is rasterised for its size
  // straight away, not drawn blurred for a frame.
  return !drewIt;
}

SpriteCache::Sprite SpriteCache::Use(Raster& raster, const Entry& entry, bool provisional,
                                     Sprite::Area crop) {
  raster.lastUsed = m_frame;
  Sprite sprite;
  sprite.texture = raster.texture;
  sprite.naturalSize = entry.naturalSize;
  sprite.opaque = raster.opaque;
  sprite.edgesOpaque = raster.edgesOpaque;
  sprite.width = raster.width;
  sprite.height = raster.height;
  sprite.source = crop.w > 0 && crop.h > 0 ? crop : Sprite::Area{0, 0, raster.width, raster.height};
  sprite.provisional = provisional;
  return sprite;
}

SpriteCache::Sprite SpriteCache::Missing(const Entry& entry) {
  Sprite sprite;
  sprite.naturalSize = entry.naturalSize;
  return sprite;
}

SpriteCache::Raster& SpriteCache::Keep(Entry& entry, Raster raster) {
  raster.lastUsed = m_frame;
  m_rasterBytes += BytesOf(raster);
  entry.rasters.push_back(raster);
  ReleaseOverBudget();
  // Still there (drawn this frame, so never released), though others of the entry may have gone.
  for (Raster& r : entry.rasters)
    if (r.texture == raster.texture) return r;
  return entry.rasters.back();
}

void SpriteCache::ReleaseOverBudget() {
  while (m_rasterBytes > m_byteBudget) {
    Entry* oldestEntry = nullptr;
    size_t oldest = 0;
    for (auto& [path, entry] : m_entries) {
      if (!entry.svg) continue;  // a PNG's raster is its only copy of the file
      for (size_t i = 0; i < entry.rasters.size(); ++i) {
        const Raster& r = entry.rasters[i];
        if (r.lastUsed >= m_frame) continue;
        if (!oldestEntry || r.lastUsed < oldestEntry->rasters[oldest].lastUsed)
          oldestEntry = &entry, oldest = i;
      }
    }
    if (!oldestEntry) return;  // everything left is drawn this frame
    Raster& r = oldestEntry->rasters[oldest];
    m_rasterBytes -= BytesOf(r);
    SDL_DestroyTexture(r.texture);
    oldestEntry->rasters.erase(oldestEntry->rasters.begin() + static_cast<std::ptrdiff_t>(oldest));
  }
}

SpriteCache::Sprite SpriteCache::Get(const engine::Resources& resources, std::string_view path,
                                     const Request& request) {
  Entry& entry = Lookup(resources, path);
  if (entry.failed) return Missing(entry);
  if (!entry.svg) return Use(entry.rasters.front(), entry, false, {});
  const bool copied = request.copyWidth > 0 && request.copyHeight > 0;
  const bool settled = SettledSize(entry, request);
  // Large enough to cover the drawn size on both axes, in the sprite's own aspect.
  const engine::Vec2 n = entry.naturalSize;
  const engine::Vec2 drawn{std::fabs(request.drawnPixels.x), std::fabs(request.drawnPixels.y)};
  const float cover = std::max(drawn.x / n.x, drawn.y / n.y);
  float coverWidth = n.x * cover;
  const float tallest = static_cast<float>(kMaxRasterSize) * n.x / n.y;
  if (coverWidth > std::min(tallest, static_cast<float>(kMaxRasterSize)) && !entry.clampLogged) {
    // Drawn larger than the largest raster: drawn from the largest one (scaled up) instead.
    engine::Log::Warning("sprite " + std::string(path) + " drawn " + std::to_string(request.drawnPixels.x) +
                         " x " + std::to_string(request.drawnPixels.y) + " pixels: rasterised at most " +
                         std::to_string(kMaxRasterSize) + " x " + std::to_string(kMaxRasterSize));
    entry.clampLogged = true;
  }
  coverWidth = std::min(coverWidth, tallest);

  // The raster this drawing deserves. A size in motion is drawn from any raster no smaller than it
  // and at most a quarter of a doubling larger, or else from a new one at the next quarter step:
  // a few rasters over a whole tween, none once they exist, and only slightly softer while it moves.
  // An upright copy is rasterised to cover its box exactly, in the picture's own aspect: where that
  // overflows the box by no more than the rounding of its sides (kMaxCrop), the copy shows the box's
  // middle of it 1:1; a stretched one is scaled, as it must be. A turned one comes from its bucket.
  int width = 0, height = 0;
  Sprite::Area crop;
  if (!settled) {
    const int least = std::max(1, static_cast<int>(std::ceil(coverWidth - 1e-3f)));
    width = MotionBucket(coverWidth);
    height = RasterHeight(n, width);
    for (Raster& r : entry.rasters)
      if (r.width >= least && r.width <= width) return Use(r, entry, true, {});
  } else if (copied) {
    const double w = request.copyWidth, h = request.copyHeight;
    const double scale = std::max(w / n.x, h / n.y);
    const double coverW = n.x * scale, coverH = n.y * scale;
    if (coverW <= kMaxRasterSize && coverH <= kMaxRasterSize) {
      width = std::max(1, static_cast<int>(std::ceil(coverW - 1e-3)));
      height = std::max(1, static_cast<int>(std::ceil(coverH - 1e-3)));
      if (width - request.copyWidth <= kMaxCrop && height - request.copyHeight <= kMaxCrop)
        crop = {(width - request.copyWidth) / 2, (height - request.copyHeight) / 2, request.copyWidth,
                request.copyHeight};
    } else {
      width = SizeBucket(coverWidth);
      height = RasterHeight(n, width);
    }
  } else {
    width = SizeBucket(coverWidth);
    height = RasterHeight(n, width);
  }
  for (Raster& r : entry.rasters)
    if (r.width == width && r.height == height) return Use(r, entry, !settled, crop);
  Raster raster = Rasterise(entry, width, height);
  if (!raster.texture && entry.rasters.empty()) {
    engine::Log::Error("sprite " + std::string(path) + ": cannot rasterise " + entry.file + ": " +
                       IMG_GetError());
    entry.failed = true;
    return Missing(entry);
  }
  if (!raster.texture) {
    // Keep drawing the nearest raster there is rather than nothing.
    Raster* best = &entry.rasters.front();
    for (Raster& r : entry.rasters)
      if (std::abs(r.width - width) < std::abs(best->width - width)) best = &r;
    return Use(*best, entry, false, {});
  }
  return Use(Keep(entry, raster), entry, !settled, crop);
}

void SpriteCache::EndFrame() {
  // A frame that made rasters past the budget kept what it drew; what it did not draw goes now.
  ReleaseOverBudget();
  ++m_frame;
  if (m_frame % 60 != 0) return;
  for (auto& [path, entry] : m_entries) {
    auto& rs = entry.rasters;
    // The last raster of a sprite stays: it is the fallback should the file stop rasterising.
    for (size_t i = rs.size(); i-- > 0 && rs.size() > 1;) {
      if (m_frame - rs[i].lastUsed > kKeepFrames) {
        m_rasterBytes -= BytesOf(rs[i]);
        SDL_DestroyTexture(rs[i].texture);
        rs.erase(rs.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
  }
}

}  // namespace platform::sdl
