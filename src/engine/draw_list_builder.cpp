#include "engine/draw_list_builder.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/node.h"
#include "engine/resources.h"
#include "engine/text_metrics.h"
#include "engine/world.h"

namespace engine {

namespace {

// Whether an alpha rounds to nothing in 8-bit colour (what every backend draws with); so is one
// that is not a number at all.
bool Invisible(float alpha) {
  return !(std::clamp(alpha, 0.0f, 1.0f) * 255.0f + 0.5f >= 1.0f);
}

// The world scale of each axis of a local-to-screen matrix (as RectTransform::WorldScale).
Vec2 ScaleOf(const Affine2& m) {
  const float sx = std::sqrt(m.a * m.a + m.b * m.b);
  return {sx, sx != 0.0f ? m.Determinant() / sx : 0.0f};
}

constexpr std::array<Vec2, 4> kFullUv{{{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}}};

}  // namespace

void DrawListBuilder::Build(const World& world, const Resources* content, TextMetrics* metrics,
                            DrawList& out) {
  out.Clear();
  out.screenSize = world.screenSize();
  m_out = &out;
  m_content = content;
  m_metrics = metrics;
  m_screenHeight = world.screenSize().y;
  for (const auto& root : world.roots()) Visit(*root, State{});
  m_out = nullptr;

  ++m_frame;
  if (m_frame % 60 != 0) return;
  for (auto it = m_texts.begin(); it != m_texts.end();) {
    if (m_frame - it->second.lastUsed > kKeepFrames)
      it = m_texts.erase(it);
    else
      ++it;
  }
}

// The node's elements: its groups' alpha and masks go into `state` and `masked`, its pictures and
// texts into the list (none when the group makes it fully transparent).
void DrawListBuilder::VisitElements(const Node& node, State& state, bool& masked) {
  // The elements are final classes, so their exact type tells them apart: far cheaper than a
  // dynamic_cast per behaviour, which walks the class graph of every other behaviour on the node.
  for (const auto& b : node.behaviours()) {
    if (!b->enabled()) continue;
    const Behaviour& behaviour = *b;
    const std::type_info& type = typeid(behaviour);
    if (type == typeid(AlphaGroup))
      state.alpha *= std::clamp(static_cast<const AlphaGroup&>(*b).alpha, 0.0f, 1.0f);
    else if (type == typeid(RectMask))
      masked = true;
  }
  // Nothing below a fully transparent group can show (nor below a broken one).
  if (!(state.alpha > 0.0f)) return;

  for (const auto& b : node.behaviours()) {
    if (!b->enabled()) continue;
    const Behaviour& behaviour = *b;
    const std::type_info& type = typeid(behaviour);
    if (type == typeid(Image))
      AddImage(static_cast<const Image&>(*b), state);
    else if (type == typeid(Text))
      AddText(static_cast<const Text&>(*b), state);
  }
}

void DrawListBuilder::Visit(const Node& node, const State& parent) {
  if (!node.activeSelf()) return;
  State state = parent;
  // The parent's rect was brought up to date by the Visit that called this one (a root's chain is
  // itself).
  const Node* above = node.parent();
  const Affine2 local = above && !parent.root ? node.rect().LocalMatrixUnderFreshParent(above->rect())
                                              : node.rect().LocalMatrix();
  state.world = parent.root ? local : parent.world * local;
  state.root = false;

  // A node without elements (most of a pretend scene's objects) is passed through without touching
  // its behaviours.
  bool masked = false;
  if (node.HasDrawingBehaviours()) VisitElements(node, state, masked);
  if (!(state.alpha > 0.0f)) return;  // nothing below a fully transparent group can show

  if (masked) {
    // The mask's rect on screen, widened to whole pixels. The rows are rounded as a top-down pixel
    // grid counts them, so the edges fall on exactly the pixels a backend drawing top down clips at.
    const Vec2 lo = node.rect().LocalMin(), hi = node.rect().LocalMax();
    const Vec2 corners[4] = {state.world.Apply({lo.x, lo.y}), state.world.Apply({lo.x, hi.y}),
                             state.world.Apply({hi.x, hi.y}), state.world.Apply({hi.x, lo.y})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
      minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
      minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
    }
    const int h = static_cast<int>(m_screenHeight);
    PixelRect r;
    r.x0 = static_cast<int>(std::floor(minX));
    r.x1 = static_cast<int>(std::ceil(maxX));
    r.y1 = h - static_cast<int>(std::floor(m_screenHeight - maxY));
    r.y0 = h - static_cast<int>(std::ceil(m_screenHeight - minY));
    if (state.clipped) {
      r.x0 = std::max(r.x0, state.clip.x0), r.y0 = std::max(r.y0, state.clip.y0);
      r.x1 = std::min(r.x1, state.clip.x1), r.y1 = std::min(r.y1, state.clip.y1);
    }
    if (r.Empty()) return;  // everything below is clipped away
    state.clipped = true;
    state.clip = r;
  }

  for (const auto& child : node.children()) Visit(*child, state);
}

DrawItem& DrawListBuilder::AddItem(const Node& node, const State& state) {
  DrawItem& item = m_out->Add();
  item.uv = kFullUv;
  item.clipped = state.clipped;
  item.clip = state.clipped ? state.clip : PixelRect{};
  item.node = &node;
  return item;
}

std::optional<Vec2> DrawListBuilder::SpriteSize(const std::string& path) {
  if (auto it = m_spriteSizes.find(path); it != m_spriteSizes.end()) return it->second;
  if (!m_content) return std::nullopt;
  std::optional<Vec2> size;
  Vec2 s;
  if (const std::optional<std::string> file = m_content->FilePath(path);
      file && SpriteFileNativeSize(*file, s) && s.x > 0.0f && s.y > 0.0f)
    size = s;
  m_spriteSizes.emplace(path, size);
  return size;
}

void DrawListBuilder::AddImage(const Image& image, const State& state) {
  const float alpha = image.color.a * state.alpha;
  if (Invisible(alpha)) return;
  const RectTransform& rt = image.node()->rect();
  Vec2 lo = rt.LocalMin(), hi = rt.LocalMax();
  if (hi.x - lo.x == 0.0f || hi.y - lo.y == 0.0f) return;
  Vec2 size = hi - lo;
  if (image.preserveAspect && !image.sprite.empty()) {
    if (const std::optional<Vec2> natural = SpriteSize(image.sprite)) {
      // Fit the sprite's aspect inside the rect; the spare room is split as the pivot splits the rect.
      const float aspect = natural->x / natural->y;
      const Vec2 pivot = rt.pivot;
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
  }
  const Affine2& m = state.world;
  const Vec2 scale = ScaleOf(m);

  DrawItem& item = AddItem(*image.node(), state);
  item.kind = DrawKind::Quad;
  const Vec2 local[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
  for (int i = 0; i < 4; ++i) item.corners[static_cast<size_t>(i)] = m.Apply(local[i]);
  item.color = {image.color.r, image.color.g, image.color.b, alpha};
  item.texture = image.sprite;
  item.pixelSize = {std::fabs(size.x * scale.x), std::fabs(size.y * scale.y)};
  item.blend = alpha >= 1.0f ? DrawBlend::Opaque : DrawBlend::Blend;
  item.text.reset();
}

std::shared_ptr<const TextBlock> DrawListBuilder::LaidOut(const Text& text, int pixelSize, int wrapWidth) {
  TextEntry& e = m_texts[&text];
  e.lastUsed = m_frame;
  if (e.laidOut && e.pixelSize == pixelSize && e.wrapWidth == wrapWidth && e.bold == text.bold &&
      e.visualOrder == text.visualOrder && e.alignment == text.alignment && e.text == text.text &&
      e.language == text.language)
    return e.block;
  e.laidOut = true;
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
  auto block = std::make_shared<TextBlock>();
  if (m_layouter.Layout(text.text, style, *m_metrics, *block))
    e.block = std::move(block);
  else
    e.block.reset();
  return e.block;
}

void DrawListBuilder::AddText(const Text& text, const State& state) {
  if (text.text.empty() || !(text.fontSize > 0.0f)) return;
  const float alpha = text.color.a * state.alpha;
  if (Invisible(alpha)) return;
  if (!m_metrics || !m_metrics->HasFonts()) return;

  const RectTransform& rt = text.node()->rect();
  const Affine2& m = state.world;
  const Vec2 scale = ScaleOf(m);
  // Laid out at the pixel size it has on screen, so it is sharp whatever the canvas scale.
  const float density = std::max(std::fabs(scale.x), std::fabs(scale.y));
  const Vec2 lo = rt.LocalMin(), hi = rt.LocalMax();
  const Vec2 size = hi - lo;
  const TextPixels pixels = TextPixelsFor(text, density, size.x, kMaxTextPixelSize);
  if (pixels.pixelSize < 1) return;
  const float k = pixels.pixelsPerUnit;  // picture pixels per local unit

  std::shared_ptr<const TextBlock> block = LaidOut(text, pixels.pixelSize, pixels.wrapWidth);
  if (!block) return;
  const auto width = static_cast<float>(block->width), height = static_cast<float>(block->height);
  const float bw = width / k, bh = height / k;
  const float x0 = lo.x + (size.x - bw) * HorizontalFraction(text.alignment);
  const float top = hi.y - (size.y - bh) * VerticalFraction(text.alignment);

  DrawItem& item = AddItem(*text.node(), state);
  item.kind = DrawKind::Text;
  const Vec2 local[4] = {{x0, top - bh}, {x0 + bw, top - bh}, {x0 + bw, top}, {x0, top}};
  for (int i = 0; i < 4; ++i) item.corners[static_cast<size_t>(i)] = m.Apply(local[i]);
  // Upright text at its own pixel size lands on whole pixels, one texel per pixel: glyphs stay crisp.
  // Rounded on the top-down pixel grid the picture is drawn on.
  const bool upright = std::fabs(m.b) < 1e-5f && std::fabs(m.c) < 1e-5f && m.a > 0.0f && m.d > 0.0f;
  if (upright && std::fabs(m.a * bw - width) < 1.0f && std::fabs(m.d * bh - height) < 1.0f) {
    const float left = std::round(item.corners[3].x);
    const float topRow = std::round(m_screenHeight - item.corners[3].y);
    const float topY = m_screenHeight - topRow, bottomY = m_screenHeight - (topRow + height);
    item.corners = {Vec2{left, bottomY}, Vec2{left + width, bottomY}, Vec2{left + width, topY},
                    Vec2{left, topY}};
  }
  item.color = {text.color.r, text.color.g, text.color.b, alpha};
  item.texture.clear();
  item.pixelSize = {width, height};
  item.blend = DrawBlend::Blend;
  item.text = std::move(block);
}

}  // namespace engine
