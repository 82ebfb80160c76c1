#include "platform/sdl/text_raster.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>

#include "engine/text_layout.h"
#include "engine/utf8.h"
#include "platform/sdl/font_set.h"
#include "platform/sdl/sdl_text_metrics.h"

namespace platform::sdl {

SDL_Surface* TextRaster::Draw(const engine::TextBlock& block, int maxWidth, int maxHeight) {
  if (block.width <= 0 || block.height <= 0 || maxWidth <= 0 || maxHeight <= 0) return nullptr;
  const int width = std::min(block.width, maxWidth), height = std::min(block.height, maxHeight);
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!target) return nullptr;
  // White everywhere, transparent: glyph coverage only ever raises alpha.
  SDL_FillRect(target, nullptr, 0x00FFFFFFu);
  const SDL_Color white{255, 255, 255, 255};
  SDL_LockSurface(target);
  for (const engine::TextLine& line : block.lines) {
    if (line.y >= height) break;
    for (const engine::TextRun& run : line.runs) {
      const int left = line.x + run.x;
      if (left >= width) break;
      TTF_Font* font = m_fonts.Font(run.face, block.bold, block.pixelSize);
      if (!font) continue;
      PrepareFontForRun(font, run.script);
      // In a block cut at the right, a run reaching past the edge is rendered only as far as it can
      // show: few glyphs are narrower than a tenth of the pixel size (marks, which have no width,
      // aside), so that many characters nearly always cover what shows of it.
      size_t shown = run.text.size();
      if (block.width > width && left + run.width > width)
        shown = std::min(shown, static_cast<size_t>((width - left) / std::max(1, block.pixelSize / 10)) + 2);
      m_utf8.clear();
      for (size_t i = 0; i < shown; ++i) engine::AppendUtf8(run.text[i], m_utf8);
      SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, m_utf8.c_str(), white);
      if (!glyphs) continue;
      SDL_Surface* argb = glyphs->format->format == SDL_PIXELFORMAT_ARGB8888
                              ? glyphs
                              : SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
      if (argb) {
        // Runs of different fonts share one baseline. Coverage is merged by maximum: every glyph is
        // white, so that is exact wherever runs do not overlap and close enough where they touch.
        const int ox = line.x + run.x;
        const int oy = line.y + line.ascent - TTF_FontAscent(font);
        SDL_LockSurface(argb);
        for (int sy = 0; sy < argb->h; ++sy) {
          const int ty = oy + sy;
          if (ty < 0 || ty >= target->h) continue;
          const auto* src =
              reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + sy * argb->pitch);
          auto* dst = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) + ty * target->pitch);
          for (int sx = 0; sx < argb->w; ++sx) {
            const int tx = ox + sx;
            if (tx < 0 || tx >= target->w) continue;
            const uint32_t a = src[sx] >> 24;
            if (a > (dst[tx] >> 24)) dst[tx] = (a << 24) | 0x00FFFFFFu;
          }
        }
        SDL_UnlockSurface(argb);
        if (argb != glyphs) SDL_FreeSurface(argb);
      }
      SDL_FreeSurface(glyphs);
    }
  }
  SDL_UnlockSurface(target);
  return target;
}

}  // namespace platform::sdl
