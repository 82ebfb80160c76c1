#pragma once
// Submits the engine's draw list to SDL's renderer under each item's clip rect, in list order: an
// upright, unmirrored quad showing its whole texture as a rectangle copy (SDL_RenderCopy; 1:1 when
// the sprite cache made its raster exactly that size), any other as two triangles. Consecutive
// triangles of one texture, blend mode and clip go to SDL in one SDL_RenderGeometry call. Sprites
// come from the sprite cache, rasterised at the size they are drawn; text blocks are rasterised once
// per block and kept while they are drawn. A quad
// the list marks opaque is drawn without blending when its picture has no transparent pixel (the
// same pixels, much cheaper in the software renderer); a partly covered last row or column of such
// a picture is still blended. What to draw, where, how transparent and how
// clipped is all decided by the engine (engine/draw_list_builder.h); SDL clips to axis-aligned
// rectangles only, which is what the list gives.

#include <SDL_blendmode.h>
#include <SDL_render.h>

#include <atomic>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backend.h"
#include "engine/draw_list.h"
#include "platform/sdl/quad_clip.h"
#include "platform/sdl/sdl_text_metrics.h"
#include "platform/sdl/sprite_cache.h"
#include "platform/sdl/text_raster.h"

struct SDL_Surface;
union SDL_Event;

namespace engine {
class Resources;
struct TextBlock;
}  // namespace engine

namespace platform::sdl {

class FontSet;

// The SDL drawing calls one frame made: what batching and 1:1 copies save is counted here, not timed.
struct DrawCalls {
  int geometry = 0;        // SDL_RenderGeometry calls
  int geometryQuads = 0;   // quads (or cut polygons) they drew between them
  int copies = 0;          // SDL_RenderCopy calls
  int unscaledCopies = 0;  // of them, copies whose source and destination are the same size
  int fills = 0;           // SDL_RenderFillRect calls
};

class SdlRenderer : public engine::Renderer {
 public:
  // Draws on `renderer` (a window's or a software renderer on a surface); texts use `fonts`.
  SdlRenderer(SDL_Renderer* renderer, FontSet& fonts);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  engine::Vec2 ScreenSize() const override;
  // The display's density on a phone or tablet; 0 on a desktop, whose monitor says nothing about a
  // child's finger on a phone (the reference phone is assumed there).
  float DisplayDpi() const override;
  // Where sprites and the font list are read from (null: nowhere; sprites are then not drawn).
  void SetResources(const engine::Resources* resources) override;
  engine::TextMetrics* textMetrics() override { return &m_metrics; }

  // Draws the list and presents it. A list that shows the same picture as the one presented last is
  // neither drawn nor presented again, unless the window was exposed or the renderer lost its
  // target meanwhile.
  void Render(const engine::DrawList& list) override;
  // Draws the list without presenting it.
  void Draw(const engine::DrawList& list);

  // What was drawn last, as an RGBA32 surface (the caller frees it); null on failure. Reliable on the
  // software renderer used offscreen.
  SDL_Surface* ReadPixels() const;
  // Writes what was drawn last as a PNG; false (logged) on failure.
  bool SavePng(const std::string& path) const;

  long framesPresented() const { return m_presented; }
  // Whether the last Render presented a new picture (false: it was the same as before).
  bool presentedLastFrame() const { return m_presentedLast; }
  SpriteCache& sprites() { return m_sprites; }
  // The calls the last drawn frame made.
  const DrawCalls& drawCalls() const { return m_calls; }
  const SpriteCache& sprites() const { return m_sprites; }
  size_t TextTextureCount() const { return m_texts.size(); }

 private:
  struct TextPicture {
    std::shared_ptr<const engine::TextBlock> block;  // held, so the key's address is not reused
    SDL_Texture* texture = nullptr;                  // null: nothing to draw
    long lastUsed = 0;
    engine::Vec2 shownFraction{1.0f, 1.0f};  // of the block's width and height the texture holds
  };

  // Triangles waiting to go to SDL in one call: consecutive ones sharing a texture, a blend mode
  // and a clip.
  struct GeometryBatch {
    SDL_Texture* texture = nullptr;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    int quads = 0;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
  };

  void DrawItems(const engine::DrawList& list);
  void DrawQuad(const engine::DrawItem& item);
  void DrawText(const engine::DrawItem& item);
  // Draws the item with `texture` (null: its plain colour); an upright copy shows `source` of the
  // texture (null: all of it).
  void Submit(const engine::DrawItem& item, SDL_Texture* texture, SDL_BlendMode blend,
              const SDL_Rect* source = nullptr);
  // An upright copy of `source`, opaque but for a partly covered last row or column (those asked
  // for): the inside is copied without blending, that row and column blended over what is behind.
  void CopyWithBlendedEdges(const engine::DrawItem& item, SDL_Texture* texture, const SDL_Rect& source,
                            const SDL_Rect& rect, bool blendRight, bool blendBottom);
  // Copies `source` (null: the whole texture), `sourceW` x `sourceH` pixels, to `destination`.
  void Copy(SDL_Texture* texture, const SDL_Rect* source, const SDL_Rect& destination, int sourceW,
            int sourceH);
  // Adds a convex polygon (a fan from its first corner) to the batch, sending the batch first when
  // it holds another texture or blend mode.
  void AddGeometry(const SDL_Vertex* vertices, int count, SDL_Texture* texture, SDL_BlendMode blend);
  // Sends the waiting triangles to SDL; called before any other call, so the list order holds.
  void FlushGeometry();
  void ApplyClip(const engine::DrawItem& item);
  SDL_Texture* TextTexture(const engine::DrawItem& item);
  // The largest texture side text is rasterised to: the renderer's limit, and never more than the
  // largest sprite raster (a software renderer names no limit of its own).
  int MaxTextureSide() const;
  void EndFrame();
  static int WatchEvents(void* self, SDL_Event* event);

  SDL_Renderer* m_renderer;
  SdlTextMetrics m_metrics;
  TextRaster m_raster;
  SpriteCache m_sprites;
  const engine::Resources* m_resources = nullptr;
  std::unordered_map<const engine::TextBlock*, TextPicture> m_texts;
  engine::DrawList m_shown;  // the list the target shows, when m_showingList
  bool m_showingList = false;
  std::atomic<bool> m_targetLost{false};  // set by SDL's event watch: window exposed, target reset
  float m_screenWidth = 0.0f;
  float m_screenHeight = 0.0f;
  bool m_clipActive = false;
  bool m_textCutLogged = false;
  int m_clip[4] = {0, 0, 0, 0};
  GeometryBatch m_batch;
  DrawCalls m_calls;
  // A sprite of the frame drawn was a stand-in while its size settles: draw the next one anyway.
  bool m_provisional = false;
  long m_frame = 0;
  long m_presented = 0;
  bool m_presentedLast = false;
};

}  // namespace platform::sdl
