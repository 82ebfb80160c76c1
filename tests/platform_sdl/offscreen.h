#pragma once
// Test helpers for the SDL backend: SDL, SDL_image and SDL_ttf started per test, an offscreen
// software renderer over a plain surface, the real font list, and pixel comparisons.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/app.h"
#include "engine/draw_list.h"
#include "engine/draw_list_builder.h"
#include "engine/engine_types.h"
#include "engine/text_layout.h"
#include "engine/type_registry.h"
#include "engine/world.h"
#include "platform/headless/headless_backend.h"
#include "platform/sdl/font_set.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_text_metrics.h"
#include "platform/sdl/text_raster.h"

namespace sdltest {

namespace fs = std::filesystem;

inline std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// SDL and its font and image libraries for the duration of one test.
class SdlLibraries {
 public:
  SdlLibraries() {
    EXPECT_EQ(SDL_Init(0), 0) << SDL_GetError();
    IMG_Init(IMG_INIT_PNG);
    EXPECT_EQ(TTF_Init(), 0) << TTF_GetError();
  }
  ~SdlLibraries() {
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
  }
  SdlLibraries(const SdlLibraries&) = delete;
  SdlLibraries& operator=(const SdlLibraries&) = delete;
};

// Loads the game's own font list (content/fonts.json).
inline bool LoadGameFonts(platform::sdl::FontSet& fonts) {
  const std::string dir = QUENFOLD_CONTENT_DIR;
  return fonts.LoadText(ReadText(fs::path(dir) / "fonts.json"), dir, "fonts.json");
}

// The engine's text layout measured with a font set as the SDL backend measures it, and the block
// rasterised as the SDL backend rasterises it.
class FontLayout {
 public:
  explicit FontLayout(platform::sdl::FontSet& fonts) : m_metrics(fonts), m_raster(fonts) {}
  bool Layout(std::string_view text, const engine::TextStyle& style, engine::TextBlock& out) {
    return m_layouter.Layout(text, style, m_metrics, out);
  }
  // The block's picture (the caller frees it); null when there is nothing to draw.
  SDL_Surface* Render(std::string_view text, const engine::TextStyle& style) {
    engine::TextBlock block;
    return Layout(text, style, block) ? m_raster.Draw(block) : nullptr;
  }

 private:
  engine::TextLayouter m_layouter;
  platform::sdl::SdlTextMetrics m_metrics;
  platform::sdl::TextRaster m_raster;
};

// A software renderer drawing into a `width` x `height` surface, as the game's offscreen mode.
class OffscreenTarget {
 public:
  OffscreenTarget(int width, int height) {
    m_surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (m_surface) m_sdl = SDL_CreateSoftwareRenderer(m_surface);
    EXPECT_NE(m_sdl, nullptr) << SDL_GetError();
    LoadGameFonts(m_fonts);
    m_renderer = std::make_unique<platform::sdl::SdlRenderer>(m_sdl, m_fonts);
  }
  ~OffscreenTarget() {
    m_renderer.reset();
    if (m_sdl) SDL_DestroyRenderer(m_sdl);
    if (m_surface) SDL_FreeSurface(m_surface);
  }
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;

  platform::sdl::SdlRenderer& renderer() { return *m_renderer; }
  platform::sdl::FontSet& fonts() { return m_fonts; }
  SDL_Renderer* sdl() { return m_sdl; }

  // Draws a world without an application as the application does: a draw list built from it and
  // submitted (not presented).
  void DrawWorld(const engine::World& world) {
    m_builder.Build(world, m_resources, m_renderer->textMetrics(), m_list);
    m_renderer->Draw(m_list);
  }
  void SetResources(const engine::Resources* resources) {
    m_resources = resources;
    m_renderer->SetResources(resources);
  }
  const engine::DrawList& list() const { return m_list; }

 private:
  engine::DrawListBuilder m_builder;
  engine::DrawList m_list;
  const engine::Resources* m_resources = nullptr;
  SDL_Surface* m_surface = nullptr;
  SDL_Renderer* m_sdl = nullptr;
  platform::sdl::FontSet m_fonts;
  std::unique_ptr<platform::sdl::SdlRenderer> m_renderer;
};

// An application over a content folder drawing offscreen, at the fixed frame time of replays.
class OffscreenGame {
 public:
  OffscreenGame(const std::string& contentDir, int width, int height) : m_target(width, height) {
    engine::RegisterEngineTypes(engine::TypeRegistry::Global());
    engine::AppConfig config;
    config.contentDir = contentDir;
    config.dataDir =
        (fs::temp_directory_path() / ("quenfold_sdl_tests_data_" + std::to_string(::getpid()))).string();
    engine::Backends b;
    b.input = &m_input;
    b.clock = &m_clock;
    b.renderer = &m_target.renderer();
    b.audio = &m_audio;
    b.links = &m_links;
    m_app = std::make_unique<engine::App>(config, b);
  }
  ~OffscreenGame() { m_app.reset(); }

  engine::App& app() { return *m_app; }
  platform::sdl::SdlRenderer& renderer() { return m_target.renderer(); }
  platform::headless::ScriptedInput& input() { return m_input; }

 private:
  OffscreenTarget m_target;
  platform::headless::FixedClock m_clock;
  platform::headless::ScriptedInput m_input;
  platform::headless::SimulatedAudioDevice m_audio;
  platform::headless::RecordingLinkOpener m_links;
  std::unique_ptr<engine::App> m_app;
};

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// A pixel of an RGBA32 surface.
struct Rgba {
  int r, g, b, a;
};
inline Rgba PixelAt(const SDL_Surface* s, int x, int y) {
  const auto* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
  return {p[0], p[1], p[2], p[3]};
}

inline SurfacePtr ToRgba(SDL_Surface* s) {
  if (!s) return nullptr;
  if (s->format->format == SDL_PIXELFORMAT_RGBA32) return SurfacePtr(s);
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  return SurfacePtr(c);
}

struct Difference {
  long pixelsOver = 0;  // pixels with a channel differing by more than the tolerance
  int largest = 0;      // the largest channel difference anywhere
};
inline Difference Compare(const SDL_Surface* a, const SDL_Surface* b, int tolerance) {
  Difference d;
  for (int y = 0; y < a->h; ++y)
    for (int x = 0; x < a->w; ++x) {
      const Rgba p = PixelAt(a, x, y), q = PixelAt(b, x, y);
      const int m =
          std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)});
      d.largest = std::max(d.largest, m);
      if (m > tolerance) ++d.pixelsOver;
    }
  return d;
}

}  // namespace sdltest
