// The bath scene at its busiest (bath_scene.h) drawn by SDL's software renderer into a 450 x 800
// surface, the game's default window size and what its offscreen mode draws with.
//
// BM_BathSoftwareFrame: one whole frame: the engine frame (logic) and the picture drawn.
// BM_BathSoftwareDraw: only the drawing of one frame of the busiest scene, again and again (sprite
// rasters and text pictures are cached after the first); its counters p50_ms and p99_ms are the
// median and 99th percentile of the single draws timed one by one.
// Both also report what the last frame asked of SDL (copies, how many of them 1:1, triangle calls
// and the quads they drew) and the sprite rasters' bytes; the whole frame also how many rasters were
// made over the run (a size in motion must not make one every frame).
// BM_BathSoftwareIdleFrame: a whole frame of the bath with nobody touching it. The scene is never
// quite still (the bear breathes and blinks, toys rock, steam and glints drift), so every frame is
// drawn again, as in the menu with its drifting clouds; without that idle life a picture that does
// not change would not be drawn again (about 3 us a frame instead of about 2 ms on one core).

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bath_scene.h"
#include "platform/headless/headless_backend.h"
#include "platform/sdl/font_set.h"
#include "platform/sdl/sdl_renderer.h"

namespace {

constexpr int kWidth = 450;
constexpr int kHeight = 800;

// SDL, a software renderer over a plain surface, the game's fonts and the bath scene over them.
struct SoftwareBath {
  struct Libraries {
    Libraries() {
      if (SDL_Init(0) != 0 || TTF_Init() != 0) std::abort();
      IMG_Init(IMG_INIT_PNG);
    }
    ~Libraries() {
      TTF_Quit();
      IMG_Quit();
      SDL_Quit();
    }
  } libraries;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  platform::sdl::FontSet fonts;
  std::unique_ptr<platform::sdl::SdlRenderer> renderer;
  platform::headless::HeadlessBackend headless;
  std::unique_ptr<bench::BathScene> scene;

  explicit SoftwareBath(bool busy) {
    if (!sdl) std::abort();
    renderer = std::make_unique<platform::sdl::SdlRenderer>(sdl, fonts);
    engine::Backends b = headless.Backends();
    b.renderer = renderer.get();
    scene = std::make_unique<bench::BathScene>(b, busy);
  }
  ~SoftwareBath() {
    scene.reset();
    renderer.reset();
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
  }
  SoftwareBath(const SoftwareBath&) = delete;
  SoftwareBath& operator=(const SoftwareBath&) = delete;
};

// What one drawn frame asked of SDL, and how many raster bytes the sprites hold.
void ReportDrawCalls(benchmark::State& state, const platform::sdl::SdlRenderer& renderer) {
  const platform::sdl::DrawCalls& calls = renderer.drawCalls();
  state.counters["copies"] = calls.copies;
  state.counters["copies_1to1"] = calls.unscaledCopies;
  state.counters["geometry_calls"] = calls.geometry;
  state.counters["geometry_quads"] = calls.geometryQuads;
  state.counters["raster_MB"] = static_cast<double>(renderer.sprites().RasterBytes()) / (1024.0 * 1024.0);
}

void BM_BathSoftwareFrame(benchmark::State& state) {
  SoftwareBath b(true);
  long frame = 0;
  for (auto _ : state) {
    if (++frame % bench::BathScene::kRefillEvery == 0) {
      state.PauseTiming();
      b.scene->Refill();
      state.ResumeTiming();
    }
    b.scene->app->RunFrame();
  }
  ReportDrawCalls(state, *b.renderer);
  state.counters["rasters_made"] = static_cast<double>(b.renderer->sprites().RastersMade());
  if (const char* why = b.scene->Busy()) state.SkipWithError(why);
}
BENCHMARK(BM_BathSoftwareFrame)->Unit(benchmark::kMillisecond);

void BM_BathSoftwareDraw(benchmark::State& state) {
  SoftwareBath b(true);
  std::vector<double> ms;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    b.renderer->Draw(b.scene->app->drawList());
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  if (!ms.empty()) {
    std::sort(ms.begin(), ms.end());
    state.counters["p50_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
  }
  ReportDrawCalls(state, *b.renderer);
  if (const char* why = b.scene->Busy()) state.SkipWithError(why);
}
BENCHMARK(BM_BathSoftwareDraw)->Unit(benchmark::kMillisecond);

void BM_BathSoftwareIdleFrame(benchmark::State& state) {
  SoftwareBath b(false);
  for (auto _ : state) b.scene->app->RunFrame();
}
BENCHMARK(BM_BathSoftwareIdleFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
