#pragma once
// Rasterises a text block laid out by the engine (engine/text_layout.h): each run's glyphs drawn by
// SDL2_ttf with its face at the block's pixel size, runs of different faces sharing one baseline.
// The picture is white glyphs on transparent pixels: the colour is applied when it is drawn.

#include <string>

struct SDL_Surface;

namespace engine {
struct TextBlock;
}

namespace platform::sdl {

class FontSet;

class TextRaster {
 public:
  explicit TextRaster(FontSet& fonts) : m_fonts(fonts) {}

  // A new ARGB8888 surface holding the block; null when it is empty or on failure. The caller frees it.
  // A block wider than `maxWidth` or taller than `maxHeight` gives only its top left part, that large,
  // and glyphs wholly outside it are never rendered (so a huge block costs no more than the part).
  SDL_Surface* Draw(const engine::TextBlock& block, int maxWidth = 1 << 30, int maxHeight = 1 << 30);

 private:
  FontSet& m_fonts;
  std::string m_utf8;
};

}  // namespace platform::sdl
