#include "platform/sdl/sdl_renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "engine/log.h"
#include "engine/text_layout.h"
#include "platform/sdl/quad_clip.h"

namespace platform::sdl {

namespace {

// A colour channel in [0, 1] as a byte; anything else (a channel that is not a number) is clamped.
Uint8 ToByte(float v) {
  v = v > 0.0f ? std::min(v, 1.0f) : 0.0f;
  return static_cast<Uint8>(v * 255.0f + 0.5f);
}

SDL_Color ToColor(const engine::Color& c) {
  return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

// The item's screen rectangle (SDL's rows, down from the top) when it is drawn upright, unturned and
// unmirrored with its texture's full width and height, so a rectangle copy or fill shows exactly
// what the two triangles would: the software renderer's fast path. Edges are rounded to the nearest
// whole pixel.
std::optional<SDL_Rect> UprightRect(const engine::DrawItem& item, float screenHeight) {
  const auto& c = item.corners;
  const auto& uv = item.uv;
  const bool upright = c[0].y == c[1].y && c[2].y == c[3].y && c[0].x == c[3].x && c[1].x == c[2].x &&
                       c[1].x > c[0].x && c[3].y > c[0].y;
  const bool fullTexture = uv[0].x == 0.0f && uv[3].x == 0.0f && uv[1].x == 1.0f && uv[2].x == 1.0f &&
                           uv[2].y == 0.0f && uv[3].y == 0.0f && uv[0].y == 1.0f && uv[1].y == 1.0f;
  if (!upright || !fullTexture) return std::nullopt;
  const int x0 = static_cast<int>(std::lround(c[0].x));
  const int x1 = static_cast<int>(std::lround(c[1].x));
  const int y0 = static_cast<int>(std::lround(screenHeight - c[3].y));
  const int y1 = static_cast<int>(std::lround(screenHeight - c[0].y));
  return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, FontSet& fonts)
    : m_renderer(renderer), m_metrics(fonts), m_raster(fonts), m_sprites(renderer) {
  SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
  SDL_AddEventWatch(&SdlRenderer::WatchEvents, this);
}

SdlRenderer::~SdlRenderer() {
  SDL_DelEventWatch(&SdlRenderer::WatchEvents, this);
  for (auto& [block, picture] : m_texts)
    if (picture.texture) SDL_DestroyTexture(picture.texture);
}

// Called by SDL as events arrive (on the thread that pumps them): a window whose pixels were lost
// must be drawn again even if the picture did not change.
int SdlRenderer::WatchEvents(void* self, SDL_Event* event) {
  const bool lost = event->type == SDL_RENDER_TARGETS_RESET || event->type == SDL_RENDER_DEVICE_RESET ||
                    (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_EXPOSED);
  if (lost) static_cast<SdlRenderer*>(self)->m_targetLost = true;
  return 1;
}

engine::Vec2 SdlRenderer::ScreenSize() const {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(m_renderer, &w, &h) != 0) return {1.0f, 1.0f};
  return {static_cast<float>(std::max(w, 1)), static_cast<float>(std::max(h, 1))};
}

float SdlRenderer::DisplayDpi() const {
#if defined(__ANDROID__) || defined(__IPHONEOS__)
  SDL_Window* window = SDL_RenderGetWindow(m_renderer);
  const int display = window ? SDL_GetWindowDisplayIndex(window) : -1;
  float diagonal = 0.0f;
  if (display < 0 || SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) != 0) return 0.0f;
  return diagonal;
#else
  return 0.0f;
#endif
}

void SdlRenderer::SetResources(const engine::Resources* resources) {
  m_resources = resources;
  m_metrics.SetResources(resources);
}

void SdlRenderer::Render(const engine::DrawList& list) {
  const bool lost = m_targetLost.exchange(false);
  if (m_showingList && !lost && !m_provisional && list.SamePicture(m_shown)) {
    m_presentedLast = false;  // nothing was drawn, so no picture ages either
    return;
  }
  DrawItems(list);
  SDL_RenderPresent(m_renderer);
  ++m_presented;
  m_presentedLast = true;
  m_shown.CopyFrom(list);
  m_showingList = true;
  EndFrame();
}

void SdlRenderer::Draw(const engine::DrawList& list) {
  DrawItems(list);
  m_showingList = false;  // not presented: the next Render draws whatever it is given
  EndFrame();
}

void SdlRenderer::DrawItems(const engine::DrawList& list) {
  const engine::Vec2 screen = ScreenSize();
  m_screenWidth = screen.x;
  m_screenHeight = screen.y;
  SDL_RenderSetClipRect(m_renderer, nullptr);
  m_clipActive = false;
  SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
  SDL_RenderClear(m_renderer);
  m_calls = {};
  m_provisional = false;
  for (const engine::DrawItem& item : list) {
    if (item.kind == engine::DrawKind::Text)
      DrawText(item);
    else
      DrawQuad(item);
  }
  FlushGeometry();
  SDL_RenderSetClipRect(m_renderer, nullptr);
  m_clipActive = false;
}

void SdlRenderer::ApplyClip(const engine::DrawItem& item) {
  if (!item.clipped) {
    if (m_clipActive) {
      FlushGeometry();
      SDL_RenderSetClipRect(m_renderer, nullptr);
    }
    m_clipActive = false;
    return;
  }
  // The list's rows count up from the bottom; SDL's down from the top.
  const engine::PixelRect& c = item.clip;
  const SDL_Rect r{c.x0, static_cast<int>(m_screenHeight) - c.y1, c.x1 - c.x0, c.y1 - c.y0};
  if (m_clipActive && m_clip[0] == r.x && m_clip[1] == r.y && m_clip[2] == r.w && m_clip[3] == r.h) return;
  FlushGeometry();
  SDL_RenderSetClipRect(m_renderer, &r);
  m_clipActive = true;
  m_clip[0] = r.x, m_clip[1] = r.y, m_clip[2] = r.w, m_clip[3] = r.h;
}

void SdlRenderer::Submit(const engine::DrawItem& item, SDL_Texture* texture, SDL_BlendMode blend,
                         const SDL_Rect* source) {
  const SDL_Color color = ToColor(item.color);
  // The one place a quad is kept to what the screen can show: culled when nothing of it does, cut
  // to the view when it reaches far outside it (see quad_clip.h).
  std::array<engine::Vec2, 4> corners;
  for (size_t i = 0; i < 4; ++i) corners[i] = {item.corners[i].x, m_screenHeight - item.corners[i].y};
  ViewBox view{0.0f, 0.0f, m_screenWidth, m_screenHeight};
  if (item.clipped) {
    const engine::PixelRect& c = item.clip;
    view.x0 = std::max(view.x0, static_cast<float>(c.x0));
    view.x1 = std::min(view.x1, static_cast<float>(c.x1));
    view.y0 = std::max(view.y0, m_screenHeight - static_cast<float>(c.y1));
    view.y1 = std::min(view.y1, m_screenHeight - static_cast<float>(c.y0));
  }
  ViewPolygon cut;
  const QuadFit fit = FitQuadToView(corners, item.uv, view, std::max(m_screenWidth, m_screenHeight), cut);
  if (fit == QuadFit::Outside) return;
  ApplyClip(item);
  if (fit == QuadFit::Cut) {
    SDL_Vertex v[ViewPolygon::kMaxCorners];
    for (int i = 0; i < cut.count; ++i) {
      v[i].position = {cut.position[i].x, cut.position[i].y};
      v[i].color = color;
      v[i].tex_coord = {cut.uv[i].x, cut.uv[i].y};
    }
    AddGeometry(v, cut.count, texture, blend);
    return;
  }
  if (const std::optional<SDL_Rect> rect = UprightRect(item, m_screenHeight)) {
    if (rect->w <= 0 || rect->h <= 0) return;
    FlushGeometry();
    if (!texture) {
      SDL_SetRenderDrawBlendMode(m_renderer, blend);
      SDL_SetRenderDrawColor(m_renderer, color.r, color.g, color.b, color.a);
      SDL_RenderFillRect(m_renderer, &*rect);
      ++m_calls.fills;
      return;
    }
    int sourceW = 0, sourceH = 0;
    if (source)
      sourceW = source->w, sourceH = source->h;
    else
      SDL_QueryTexture(texture, nullptr, nullptr, &sourceW, &sourceH);
    SDL_SetTextureBlendMode(texture, blend);
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    Copy(texture, source, *rect, sourceW, sourceH);
    return;
  }
  SDL_Vertex v[4];
  for (size_t i = 0; i < 4; ++i) {
    v[i].position = {item.corners[i].x, m_screenHeight - item.corners[i].y};
    v[i].color = color;
    v[i].tex_coord = {item.uv[i].x, item.uv[i].y};
  }
  AddGeometry(v, 4, texture, blend);
}

void SdlRenderer::Copy(SDL_Texture* texture, const SDL_Rect* source, const SDL_Rect& destination, int sourceW,
                       int sourceH) {
  SDL_RenderCopy(m_renderer, texture, source, &destination);
  ++m_calls.copies;
  if (sourceW == destination.w && sourceH == destination.h) ++m_calls.unscaledCopies;
}

void SdlRenderer::AddGeometry(const SDL_Vertex* vertices, int count, SDL_Texture* texture,
                              SDL_BlendMode blend) {
  GeometryBatch& b = m_batch;
  if (b.quads > 0 && (b.texture != texture || b.blend != blend)) FlushGeometry();
  b.texture = texture;
  b.blend = blend;
  const int first = static_cast<int>(b.vertices.size());
  b.vertices.insert(b.vertices.end(), vertices, vertices + count);
  for (int i = 1; i + 1 < count; ++i) {
    b.indices.push_back(first);
    b.indices.push_back(first + i);
    b.indices.push_back(first + i + 1);
  }
  ++b.quads;
}

void SdlRenderer::FlushGeometry() {
  GeometryBatch& b = m_batch;
  if (b.quads == 0) return;
  if (b.texture) {
    // The triangle path takes its colour from the vertices alone.
    SDL_SetTextureColorMod(b.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(b.texture, 255);
    SDL_SetTextureBlendMode(b.texture, b.blend);
  } else {
    SDL_SetRenderDrawBlendMode(m_renderer, b.blend);
  }
  SDL_RenderGeometry(m_renderer, b.texture, b.vertices.data(), static_cast<int>(b.vertices.size()),
                     b.indices.data(), static_cast<int>(b.indices.size()));
  ++m_calls.geometry;
  m_calls.geometryQuads += b.quads;
  b.vertices.clear();
  b.indices.clear();
  b.quads = 0;
}

void SdlRenderer::DrawQuad(const engine::DrawItem& item) {
  const bool opaque = item.blend == engine::DrawBlend::Opaque && ToByte(item.color.a) == 255;
  if (item.texture.empty()) {
    Submit(item, nullptr, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    return;
  }
  if (!m_resources) return;
  const std::optional<SDL_Rect> upright = UprightRect(item, m_screenHeight);
  SpriteCache::Request request{item.pixelSize};
  if (upright) request.copyWidth = upright->w, request.copyHeight = upright->h;
  request.drawer = item.node;
  const SpriteCache::Sprite sprite = m_sprites.Get(*m_resources, item.texture, request);
  if (!sprite.texture) return;  // logged once by the cache
  m_provisional = m_provisional || sprite.provisional;
  const SDL_Rect source{sprite.source.x, sprite.source.y, sprite.source.w, sprite.source.h};
  // A partly covered last row or column is blended, unless the copy leaves it out.
  const bool showsLastColumn = source.x + source.w == sprite.width;
  const bool showsLastRow = source.y + source.h == sprite.height;
  const bool edgesOpaque = sprite.edgesOpaque || (!showsLastColumn && !showsLastRow);
  if (opaque && sprite.opaque && !edgesOpaque && upright) {
    ApplyClip(item);
    CopyWithBlendedEdges(item, sprite.texture, source, *upright, showsLastColumn, showsLastRow);
    return;
  }
  const bool unblended = opaque && sprite.opaque && edgesOpaque;
  Submit(item, sprite.texture, unblended ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND, &source);
}

void SdlRenderer::CopyWithBlendedEdges(const engine::DrawItem& item, SDL_Texture* texture,
                                       const SDL_Rect& source, const SDL_Rect& rect, bool blendRight,
                                       bool blendBottom) {
  if (rect.w <= 0 || rect.h <= 0) return;
  if (source.w < 2 || source.h < 2) {
    Submit(item, texture, SDL_BLENDMODE_BLEND, &source);
    return;
  }
  FlushGeometry();
  const SDL_Color color = ToColor(item.color);
  SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(texture, color.a);
  // The source's last column and row take their share of the drawn rectangle, as the copy of the
  // whole source would scale them (1:1: exactly one pixel).
  auto share = [](int drawn, int texels) {
    return static_cast<int>(std::lround(static_cast<double>(drawn) * (texels - 1) / texels));
  };
  const int innerW = blendRight ? share(rect.w, source.w) : rect.w;
  const int innerH = blendBottom ? share(rect.h, source.h) : rect.h;
  const SDL_Rect innerSource{source.x, source.y, source.w - (blendRight ? 1 : 0),
                             source.h - (blendBottom ? 1 : 0)};
  const SDL_Rect inner{rect.x, rect.y, innerW, innerH};
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  if (innerW > 0 && innerH > 0) Copy(texture, &innerSource, inner, innerSource.w, innerSource.h);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  if (blendRight) {
    const SDL_Rect rightSource{source.x + source.w - 1, source.y, 1, innerSource.h};
    const SDL_Rect right{rect.x + innerW, rect.y, rect.w - innerW, innerH};
    if (right.w > 0 && right.h > 0) Copy(texture, &rightSource, right, rightSource.w, rightSource.h);
  }
  if (blendBottom) {
    const SDL_Rect bottomSource{source.x, source.y + source.h - 1, source.w, 1};
    const SDL_Rect bottom{rect.x, rect.y + innerH, rect.w, rect.h - innerH};
    if (bottom.w > 0 && bottom.h > 0) Copy(texture, &bottomSource, bottom, bottomSource.w, bottomSource.h);
  }
}

SDL_Texture* SdlRenderer::TextTexture(const engine::DrawItem& item) {
  auto [it, added] = m_texts.try_emplace(item.text.get());
  TextPicture& picture = it->second;
  picture.lastUsed = m_frame;
  if (!added) return picture.texture;
  picture.block = item.text;
  // A block larger than the largest texture is cut to its top left part, that large: the rest could
  // not be made a texture at all, and rendering it would take gigabytes.
  const engine::TextBlock& block = *item.text;
  const int side = MaxTextureSide();
  if (block.width > side || block.height > side) {
    if (!m_textCutLogged)
      engine::Log::Warning("a text block of " + std::to_string(block.width) + " x " +
                           std::to_string(block.height) + " pixels is larger than the largest texture (" +
                           std::to_string(side) + " x " + std::to_string(side) +
                           "): only its top left part is drawn (logged once)");
    m_textCutLogged = true;
    picture.shownFraction = {
        static_cast<float>(std::min(block.width, side)) / static_cast<float>(block.width),
        static_cast<float>(std::min(block.height, side)) / static_cast<float>(block.height)};
  }
  if (SDL_Surface* surface = m_raster.Draw(block, side, side)) {
    picture.texture = SDL_CreateTextureFromSurface(m_renderer, surface);
    SDL_FreeSurface(surface);
    if (picture.texture) {
      SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(picture.texture, SDL_ScaleModeLinear);
    }
  }
  return picture.texture;
}

void SdlRenderer::DrawText(const engine::DrawItem& item) {
  if (!item.text) return;
  SDL_Texture* texture = TextTexture(item);
  if (!texture) return;
  const engine::Vec2 f = m_texts[item.text.get()].shownFraction;
  if (f.x >= 1.0f && f.y >= 1.0f) {
    Submit(item, texture, SDL_BLENDMODE_BLEND);
    return;
  }
  // The texture holds the block's top left part: drawn over that part of the quad only. Corners
  // go bottom left, bottom right, top right, top left, so the top left corner is the origin, the
  // top edge runs to the right and the left edge down.
  engine::DrawItem part = item;
  const engine::Vec2 topLeft = item.corners[3];
  const engine::Vec2 across = (item.corners[2] - topLeft) * f.x;
  const engine::Vec2 down = (item.corners[0] - topLeft) * f.y;
  part.corners = {topLeft + down, topLeft + down + across, topLeft + across, topLeft};
  Submit(part, texture, SDL_BLENDMODE_BLEND);
}

int SdlRenderer::MaxTextureSide() const {
  SDL_RendererInfo info;
  int side = SpriteCache::kMaxRasterSize;
  if (SDL_GetRendererInfo(m_renderer, &info) == 0) {
    // Zero means the renderer names no limit (the software renderer).
    if (info.max_texture_width > 0) side = std::min(side, info.max_texture_width);
    if (info.max_texture_height > 0) side = std::min(side, info.max_texture_height);
  }
  return side;
}

void SdlRenderer::EndFrame() {
  m_sprites.EndFrame();
  // A picture not drawn this frame goes at once when its block is gone from the layout cache (the
  // text changed, or went away), and after a while when the text is only hidden.
  for (auto it = m_texts.begin(); it != m_texts.end();) {
    const TextPicture& p = it->second;
    const bool unused = p.lastUsed != m_frame;
    if (unused && (p.block.use_count() == 1 || m_frame - p.lastUsed > SpriteCache::kKeepFrames)) {
      if (p.texture) SDL_DestroyTexture(p.texture);
      it = m_texts.erase(it);
    } else {
      ++it;
    }
  }
  ++m_frame;
}

SDL_Surface* SdlRenderer::ReadPixels() const {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(m_renderer, &w, &h) != 0 || w <= 0 || h <= 0) return nullptr;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return nullptr;
  if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) !=
      0) {
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return surface;
}

bool SdlRenderer::SavePng(const std::string& path) const {
  SDL_Surface* surface = ReadPixels();
  if (!surface) {
    engine::Log::Error("screenshot " + path + ": cannot read the picture back: " + SDL_GetError());
    return false;
  }
  const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
  SDL_FreeSurface(surface);
  if (!ok) engine::Log::Error("screenshot " + path + ": cannot write it: " + IMG_GetError());
  return ok;
}

}  // namespace platform::sdl
