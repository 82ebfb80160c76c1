#include "platform/sdl/sdl_renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/app.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/world.h"
#include "platform/sdl/font_set.h"

namespace platform::sdl {

namespace {

Uint8 ToByte(float v) {
  return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

SDL_Color ToColor(const engine::Color& c, float alpha) {
  return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a * alpha)};
}

constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, FontSet& fonts)
    : renderer_(renderer), fonts_(fonts), layout_(fonts), sprites_(renderer) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() {
  for (auto& [text, entry] : texts_)
    if (entry.texture) SDL_DestroyTexture(entry.texture);
}

engine::Vec2 SdlRenderer::ScreenSize() const {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return {1.0f, 1.0f};
  return {static_cast<float>(std::max(w, 1)), static_cast<float>(std::max(h, 1))};
}

void SdlRenderer::Render(const engine::World& world) {
  Draw(world);
  SDL_RenderPresent(renderer_);
  ++presented_;
}

void SdlRenderer::Draw(const engine::World& world) {
  frameResources_ = world.app() ? &world.app()->resources() : resources_;
  screenHeight_ = ScreenSize().y;
  SDL_RenderSetClipRect(renderer_, nullptr);
  clipActive_ = false;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  for (const auto& root : world.roots()) DrawNode(*root, DrawState{});
  SDL_RenderSetClipRect(renderer_, nullptr);
  clipActive_ = false;
  EndFrame();
}

void SdlRenderer::ApplyClip(const DrawState& state) {
  if (!state.clipped) {
    if (clipActive_) SDL_RenderSetClipRect(renderer_, nullptr);
    clipActive_ = false;
    return;
  }
  if (clipActive_ && clip_[0] == state.clipX && clip_[1] == state.clipY && clip_[2] == state.clipW &&
      clip_[3] == state.clipH)
    return;
  const SDL_Rect r{state.clipX, state.clipY, state.clipW, state.clipH};
  SDL_RenderSetClipRect(renderer_, &r);
  clipActive_ = true;
  clip_[0] = r.x, clip_[1] = r.y, clip_[2] = r.w, clip_[3] = r.h;
}

void SdlRenderer::DrawNode(const engine::Node& node, DrawState state) {
  if (!node.activeSelf()) return;
  for (const auto& b : node.behaviours()) {
    if (auto* group = dynamic_cast<const engine::AlphaGroup*>(b.get()); group && group->enabled())
      state.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
  }
  // Nothing below a fully transparent group can show.
  if (state.alpha <= 0.0f) return;

  for (const auto& b : node.behaviours()) {
    if (!b->enabled()) continue;
    if (auto* image = dynamic_cast<const engine::Image*>(b.get())) {
      DrawImage(*image, state);
    } else if (auto* text = dynamic_cast<const engine::Text*>(b.get())) {
      DrawText(*text, state);
    }
  }

  // A mask clips what is below it to the screen-aligned bounds of its rect (exact for masks that
  // are not rotated), intersected with the masks above it.
  for (const auto& b : node.behaviours()) {
    auto* mask = dynamic_cast<const engine::RectMask*>(b.get());
    if (!mask || !mask->enabled()) continue;
    const auto corners = node.rect().WorldCorners();
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const auto& c : corners) {
      minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
      minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
    }
    int x0 = static_cast<int>(std::floor(minX)), x1 = static_cast<int>(std::ceil(maxX));
    int y0 = static_cast<int>(std::floor(screenHeight_ - maxY)),
        y1 = static_cast<int>(std::ceil(screenHeight_ - minY));
    if (state.clipped) {
      x0 = std::max(x0, state.clipX), y0 = std::max(y0, state.clipY);
      x1 = std::min(x1, state.clipX + state.clipW), y1 = std::min(y1, state.clipY + state.clipH);
    }
    if (x1 <= x0 || y1 <= y0) return;  // everything below is clipped away
    state.clipped = true;
    state.clipX = x0, state.clipY = y0, state.clipW = x1 - x0, state.clipH = y1 - y0;
  }

  for (const auto& child : node.children()) DrawNode(*child, state);
}

void SdlRenderer::DrawImage(const engine::Image& image, const DrawState& state) {
  const SDL_Color color = ToColor(image.color, state.alpha);
  if (color.a == 0) return;
  const engine::RectTransform& rt = image.node()->rect();
  engine::Vec2 lo = rt.LocalMin(), hi = rt.LocalMax();
  if (hi.x - lo.x == 0.0f || hi.y - lo.y == 0.0f) return;
  const engine::Affine2 m = rt.WorldMatrix();
  const engine::Vec2 scale = rt.WorldScale();

  SDL_Texture* texture = nullptr;
  if (!image.sprite.empty()) {
    if (!frameResources_) return;
    engine::Vec2 size = hi - lo;
    SpriteCache::Sprite sprite = sprites_.Get(*frameResources_, image.sprite, {0.0f, 0.0f});
    if (image.preserveAspect && sprite.naturalSize.x > 0.0f && sprite.naturalSize.y > 0.0f) {
      // Fit the sprite's aspect inside the rect; the spare room is split as the pivot splits the rect.
      const float aspect = sprite.naturalSize.x / sprite.naturalSize.y;
      const engine::Vec2 pivot = rt.pivot;
      if (size.x / size.y > aspect) {
        const float w = size.y * aspect;
        lo.x += (size.x - w) * pivot.x;
        hi.x = lo.x + w;
      } else {
        const float h = size.x / aspect;
        lo.y += (size.y - h) * pivot.y;
        hi.y = lo.y + h;
      }
      size = hi - lo;
    }
    const engine::Vec2 drawn{std::fabs(size.x * scale.x), std::fabs(size.y * scale.y)};
    texture = sprites_.Get(*frameResources_, image.sprite, drawn).texture;
    if (!texture) return;  // logged once by the cache
  }

  const engine::Vec2 local[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
  const SDL_FPoint uv[4] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    const engine::Vec2 p = m.Apply(local[i]);
    v[i].position = {p.x, screenHeight_ - p.y};
    v[i].color = color;
    v[i].tex_coord = uv[i];
  }
  ApplyClip(state);
  SDL_RenderGeometry(renderer_, texture, v, 4, kQuadIndices, 6);
}

SdlRenderer::TextEntry& SdlRenderer::TextTexture(const engine::Text& text, int pixelSize, int wrapWidth) {
  TextEntry& e = texts_[&text];
  e.lastUsed = frame_;
  if (e.pixelSize == pixelSize && e.wrapWidth == wrapWidth && e.bold == text.bold &&
      e.visualOrder == text.visualOrder && e.alignment == text.alignment && e.text == text.text &&
      e.language == text.language)
    return e;
  if (e.texture) SDL_DestroyTexture(e.texture);
  e.texture = nullptr;
  e.width = e.height = 0;
  e.text = text.text;
  e.language = text.language;
  e.pixelSize = pixelSize;
  e.wrapWidth = wrapWidth;
  e.bold = text.bold;
  e.visualOrder = text.visualOrder;
  e.alignment = text.alignment;

  TextStyle style;
  style.pixelSize = pixelSize;
  style.bold = text.bold;
  style.alignment = text.alignment;
  style.wrapWidth = wrapWidth;
  style.language = text.language;
  style.visualOrder = text.visualOrder;
  if (SDL_Surface* surface = layout_.Render(text.text, style)) {
    e.width = surface->w;
    e.height = surface->h;
    e.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (e.texture) {
      SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
    }
  }
  return e;
}

void SdlRenderer::DrawText(const engine::Text& text, const DrawState& state) {
  if (text.text.empty() || !(text.fontSize > 0.0f)) return;
  const SDL_Color color = ToColor(text.color, state.alpha);
  if (color.a == 0) return;
  if (!fonts_.loaded() && !fontsTried_ && frameResources_) {
    fontsTried_ = true;
    fonts_.Load(*frameResources_);
  }
  if (!fonts_.loaded()) return;

  const engine::RectTransform& rt = text.node()->rect();
  const engine::Affine2 m = rt.WorldMatrix();
  const engine::Vec2 scale = rt.WorldScale();
  // Drawn at the pixel size it has on screen, so it is sharp whatever the canvas scale.
  const float density = std::max(std::fabs(scale.x), std::fabs(scale.y));
  const int pixelSize = std::min(static_cast<int>(std::lround(text.fontSize * density)), kMaxTextPixelSize);
  if (pixelSize < 1) return;
  const float k = static_cast<float>(pixelSize) / text.fontSize;  // texture pixels per local unit
  const engine::Vec2 lo = rt.LocalMin(), hi = rt.LocalMax();
  const engine::Vec2 size = hi - lo;
  const int wrapWidth = text.wrap ? std::max(1, static_cast<int>(std::floor(size.x * k + 0.01f))) : 0;

  const TextEntry& e = TextTexture(text, pixelSize, wrapWidth);
  if (!e.texture) return;
  const float bw = static_cast<float>(e.width) / k, bh = static_cast<float>(e.height) / k;
  const float x0 = lo.x + (size.x - bw) * engine::HorizontalFraction(text.alignment);
  const float top = hi.y - (size.y - bh) * engine::VerticalFraction(text.alignment);
  const engine::Vec2 local[4] = {{x0, top - bh}, {x0 + bw, top - bh}, {x0 + bw, top}, {x0, top}};
  const SDL_FPoint uv[4] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    const engine::Vec2 p = m.Apply(local[i]);
    v[i].position = {p.x, screenHeight_ - p.y};
    v[i].color = color;
    v[i].tex_coord = uv[i];
  }
  // Upright text at its own pixel size lands on whole pixels, one texel per pixel: glyphs stay crisp.
  const bool upright = std::fabs(m.b) < 1e-5f && std::fabs(m.c) < 1e-5f && m.a > 0.0f && m.d > 0.0f;
  if (upright && std::fabs(m.a * bw - static_cast<float>(e.width)) < 1.0f &&
      std::fabs(m.d * bh - static_cast<float>(e.height)) < 1.0f) {
    const float left = std::round(v[3].position.x), ttop = std::round(v[3].position.y);
    const float right = left + static_cast<float>(e.width), bottom = ttop + static_cast<float>(e.height);
    v[0].position = {left, bottom};
    v[1].position = {right, bottom};
    v[2].position = {right, ttop};
    v[3].position = {left, ttop};
  }
  ApplyClip(state);
  SDL_RenderGeometry(renderer_, e.texture, v, 4, kQuadIndices, 6);
}

void SdlRenderer::EndFrame() {
  ++frame_;
  sprites_.EndFrame();
  if (frame_ % 60 != 0) return;
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (frame_ - it->second.lastUsed > SpriteCache::kKeepFrames) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

SDL_Surface* SdlRenderer::ReadPixels() const {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return nullptr;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return nullptr;
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) !=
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
