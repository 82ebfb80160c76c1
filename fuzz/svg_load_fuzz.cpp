// Fuzzes the loading of SVG sprites through the sprite cache the game draws with: the input's first
// two bytes choose the size it is drawn at, the rest is the file, rasterised by a software renderer
// with the cache's limits. A sprite is refused (logged) or comes back as a texture no larger than the
// largest raster on either side.

#include <SDL.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/log.h"
#include "engine/resources.h"
#include "platform/sdl/sprite_cache.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

struct Target {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::filesystem::path dir;
  Target() {
    SDL_Init(0);
    surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(surface);
    Check(renderer != nullptr);
    dir = std::filesystem::temp_directory_path() / ("quenfold_svg_load_fuzz_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "sprites");
  }
};

// A byte as a drawn size: 1 to about 1,500 pixels in small steps, and the last value far larger
// than any raster may be, to reach the cache's clamp.
float DrawnSize(uint8_t b) {
  return b == 255 ? 1e6f : std::exp2(static_cast<float>(b) / 24.0f);
}

}  // namespace

// SDL2_image leaks the 16-byte image it parsed when it then refuses the picture for its size (its
// own reading of the size differs from the header check's for some broken files). That is the
// library's, once per broken file; it is suppressed by the library's name, which needs the slow but
// complete unwinder so the library shows in the allocation's stack. No leak of ours passes through
// SDL2_image.
extern "C" const char* __asan_default_options() {
  return "fast_unwind_on_malloc=0";
}
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libSDL2_image\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  static Target* target = new Target();
  if (size < 2) return 0;
  {
    std::ofstream out(target->dir / "sprites" / "fuzz.svg", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes + 2), static_cast<std::streamsize>(size - 2));
  }
  engine::LogCapture log;
  const engine::Resources resources(target->dir.string(), "");
  platform::sdl::SpriteCache cache(target->renderer);
  const platform::sdl::SpriteCache::Sprite sprite =
      cache.Get(resources, "sprites/fuzz", {DrawnSize(bytes[0]), DrawnSize(bytes[1])});
  if (!sprite.texture) {
    Check(!log.Lines().empty());
    return 0;
  }
  int w = 0, h = 0;
  Check(SDL_QueryTexture(sprite.texture, nullptr, nullptr, &w, &h) == 0);
  Check(w >= 1 && h >= 1 && w <= platform::sdl::SpriteCache::kMaxRasterSize &&
        h <= platform::sdl::SpriteCache::kMaxRasterSize);
  Check(sprite.naturalSize.x > 0.0f && sprite.naturalSize.y > 0.0f);
  return 0;
}
