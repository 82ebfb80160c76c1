// Laying out long texts with the game's real fonts, as the SDL backend measures them. Target: a
// 30,000-character text wraps in well under a frame's worth of milliseconds per thousand
// characters, and costs about ten times what a 3,000-character one does (linear, not quadratic).

#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/text_layout.h"
#include "platform/sdl/font_set.h"
#include "platform/sdl/sdl_text_metrics.h"

namespace {

struct Fonts {
  // Declared first so the libraries are still there when the fonts are closed.
  struct Libraries {
    Libraries() {
      if (SDL_Init(0) != 0 || TTF_Init() != 0) std::abort();
    }
    ~Libraries() {
      TTF_Quit();
      SDL_Quit();
    }
  } libraries;
  platform::sdl::FontSet fonts;
  Fonts() {
    const std::filesystem::path content =
        std::filesystem::path(__FILE__).parent_path().parent_path() / "content";
    std::ifstream in(content / "fonts.json");
    std::ostringstream text;
    text << in.rdbuf();
    if (!fonts.LoadText(text.str(), content.string(), "fonts.json")) std::abort();
  }
};

// `words`: the text is words and spaces; otherwise one unbroken word.
void LayOut(benchmark::State& state, bool words) {
  Fonts f;
  platform::sdl::SdlTextMetrics metrics(f.fonts);
  engine::TextLayouter layouter;
  engine::TextStyle style;
  style.pixelSize = 40;
  style.wrapWidth = 900;
  style.alignment = engine::TextAlign::TopLeft;
  const std::string unit = words ? "Bonjour les amis " : "abcdefghijklmnopq";
  std::string text;
  while (text.size() < static_cast<size_t>(state.range(0))) text += unit;
  engine::TextBlock block;
  for (auto _ : state) {
    layouter.Layout(text, style, metrics, block);
    benchmark::DoNotOptimize(block.lines.size());
  }
  state.SetComplexityN(state.range(0));
}

void BM_LongUnbrokenText(benchmark::State& state) {
  LayOut(state, false);
}
void BM_LongTextOfWords(benchmark::State& state) {
  LayOut(state, true);
}

BENCHMARK(BM_LongUnbrokenText)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_LongTextOfWords)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
