#include "platform/sdl/text_raster.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>

#include "engine/text_layout.h"
#include "engine/utf8.h"
#include "platform/sdl/font_set.h"
#include "platform/sdl/sdl_text_metrics.h"

namespace platform::sdl {

SDL_Surface* TextRaster::Draw(const engine::TextBlock& block) {
  if (block.width <= 0 || block.height <= 0) return nullptr;
  SDL_Surface* target =
      SDL_CreateRGBSurfaceWithFormat(0, block.width, block.height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!target) return nullptr;
  // White everywhere, transparent: glyph coverage only ever raises alpha.
  SDL_FillRect(target, nullptr, 0x00FFFFFFu);
  const SDL_Color white{255, 255, 255, 255};
  SDL_LockSurface(target);
  for (const engine::TextLine& line : block.lines) {
    for (const engine::TextRun& run : line.runs) {
      TTF_Font* font = m_fonts.Font(run.face, block.bold, block.pixelSize);
      if (!font) continue;
      PrepareFontForRun(font, run.script);
      m_utf8.clear();
      for (char32_t c : run.text) engine::AppendUtf8(c, m_utf8);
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
