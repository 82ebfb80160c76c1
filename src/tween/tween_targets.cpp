#include "tween/tween_targets.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/node.h"
#include "engine/rect_transform.h"
#include "engine/ui_elements.h"
#include "foundation/image_extensions.h"
#include "foundation/text_ext.h"
#include "foundation/ui_rect_extensions.h"

namespace vantrel {

namespace {

std::span<const float> AsSpan(const TweenValues& values) {
  return {values.begin(), values.size()};
}

TweenValues ColorValues(const engine::Color& c) {
  return TweenValues(c);
}

// Whole doubles below this convert to int64_t exactly (2^62).
constexpr double kWholeAsInteger = 4611686018427387904.0;

// Four values as a colour: what ReplaceChannels makes of them, whatever the colour was.
engine::Color WholeColor(const TweenValues& v) {
  return engine::Color(v[0], v[1], v[2], v[3]);
}

}  // namespace

// --- UI rect ------------------------------------------------------------------------------------
TargetUiRect::TargetUiRect(engine::RectTransform& rect)
    : m_rect(&rect), m_life(engine::WeakHandle::Of(rect.node())) {}

TweenMoveData& TargetUiRect::GetTargetData(TweenMoveData& data) {
  data.TargetData = TweenValues(m_rect->anchoredPosition);
  return data;
}

void TargetUiRect::SetTargetData(const TweenMoveData& data) {
  m_rect->anchoredPosition = {data.TargetData[0], data.TargetData[1]};
}

TweenStore TargetUiRect::DirectStore(const TweenMoveData& /*data*/) {
  return TweenStore::Of(m_rect->anchoredPosition);
}

TweenStore TargetUiRect::DirectStore(const TweenScaleData& /*data*/) {
  return TweenStore::OfXy(m_rect->localScale);
}

TweenRotationData& TargetUiRect::GetTargetData(TweenRotationData& data) {
  data.TargetData = TweenValues(UiRectExtensions::Rotation(*m_rect));
  return data;
}

TargetUiRect::ParentTurn::Level TargetUiRect::ParentTurn::Of(const engine::RectTransform& rect) {
  return {&rect, std::bit_cast<uint32_t>(rect.localEulerAngles.z), std::bit_cast<uint32_t>(rect.localScale.x),
          std::bit_cast<uint32_t>(rect.localScale.y)};
}

bool TargetUiRect::ParentTurn::Matches(const engine::RectTransform* parent) const {
  if (!known) return false;
  // Walked by the nodes' parent links (inline, unlike ParentRect).
  const engine::Node* n = parent ? parent->node() : nullptr;
  for (size_t i = 0; i < depth; ++i, n = n->parent()) {
    if (!n) return false;
    const Level now = Of(n->rect());
    const Level& then = chain[i];
    if (((now.degrees ^ then.degrees) | (now.scaleX ^ then.scaleX) | (now.scaleY ^ then.scaleY)) != 0 ||
        now.rect != then.rect)
      return false;
  }
  return n == nullptr;  // the chain ends where it ended
}

void TargetUiRect::ParentTurn::Remember(const engine::RectTransform* parent, float parentDegrees,
                                        bool parentMirrored) {
  degrees = parentDegrees;
  mirrored = parentMirrored;
  known = false;
  depth = 0;
  for (const engine::RectTransform* r = parent; r; r = r->ParentRect()) {
    if (depth == kDepth) return;  // too deep to remember: used for this write only
    chain[depth++] = Of(*r);
  }
  known = true;
}

void TargetUiRect::SetTargetData(const TweenRotationData& data) {
  // What UiRectExtensions::SetRotation writes; the parent's placement is only resolved (and its angle,
  // an arctangent, only computed) when its chain's turn or scale has changed since the last write.
  const engine::Node* parentNode = m_rect->node() ? m_rect->node()->parent() : nullptr;
  const engine::RectTransform* parent = parentNode ? &parentNode->rect() : nullptr;
  if (!m_parentTurn.Matches(parent)) {
    if (parent) {
      const engine::Affine2 world = parent->WorldMatrix();
      m_parentTurn.Remember(parent, world.RotationDegrees(), world.Determinant() < 0.0f);
    } else {
      m_parentTurn.Remember(nullptr, 0.0f, false);
    }
  }
  const float angle = data.TargetData[0];
  m_rect->localEulerAngles.z =
      m_parentTurn.mirrored ? m_parentTurn.degrees - angle : angle - m_parentTurn.degrees;
}

TweenScaleData& TargetUiRect::GetTargetData(TweenScaleData& data) {
  data.TargetData = TweenValues(UiRectExtensions::Scale(*m_rect));
  return data;
}

void TargetUiRect::SetTargetData(const TweenScaleData& data) {
  m_rect->localScale = {data.TargetData[0], data.TargetData[1], 0.0f};
}

// --- image --------------------------------------------------------------------------------------
TargetImage::TargetImage(engine::Image& image)
    : m_image(&image), m_rect(image.rect()), m_life(engine::WeakHandle::Of(&image)) {}

TweenFadeData& TargetImage::GetTargetData(TweenFadeData& data) {
  data.TargetData = TweenValues(ImageExtensions::Alpha(*m_image));
  return data;
}

void TargetImage::SetTargetData(const TweenFadeData& data) {
  m_image->color.a = data.TargetData[0];  // ImageExtensions::SetAlpha, without the call (every frame)
}

TweenStore TargetImage::DirectStore(const TweenFadeData& /*data*/) {
  return TweenStore::Of(m_image->color.a);
}

// Fewer than four channels go through SetTargetData (the tween only stores when the shape takes
// exactly as many values as it plays).
TweenStore TargetImage::DirectStore(const TweenColorData& /*data*/) {
  return TweenStore::Of(m_image->color);
}

TweenColorData& TargetImage::GetTargetData(TweenColorData& data) {
  data.TargetData = ColorValues(m_image->color);
  return data;
}

void TargetImage::SetTargetData(const TweenColorData& data) {
  // A colour tween carries all four channels: stored in one piece. Fewer replace only their channels.
  if (data.TargetData.size() == 4) {
    m_image->color = WholeColor(data.TargetData);
    return;
  }
  ImageExtensions::SetColor(*m_image, AsSpan(data.TargetData));
}

// --- alpha group --------------------------------------------------------------------------------
TargetAlphaGroup::TargetAlphaGroup(engine::AlphaGroup& group)
    : m_group(&group), m_life(engine::WeakHandle::Of(&group)) {}

TweenFadeData& TargetAlphaGroup::GetTargetData(TweenFadeData& data) {
  data.TargetData = TweenValues(m_group->alpha);
  return data;
}

void TargetAlphaGroup::SetTargetData(const TweenFadeData& data) {
  const float alpha = data.TargetData[0];
  const bool opaque = alpha >= 1.0f;
  m_group->interactable = opaque;
  m_group->blocksTouches = opaque;
  m_group->alpha = alpha;
}

// --- text ---------------------------------------------------------------------------------------
TargetText::TargetText(engine::Text& text) : m_text(&text), m_life(engine::WeakHandle::Of(&text)) {}

void TargetText::SetTargetData(const TweenNumberData& data) {
  // A whole number, halves away from zero, never "-0".
  double value = std::round(static_cast<double>(data.TargetData[0]));
  if (value == 0.0) value = 0.0;
  char buffer[64];
  std::string_view shown;
  if (std::isnan(value)) {
    shown = "NaN";
  } else if (std::fabs(value) < kWholeAsInteger) {
    // The same digits as the fixed form below, from an integer (several times cheaper, and a count
    // runs on every frame).
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<int64_t>(value));
    shown = std::string_view(buffer, static_cast<size_t>(result.ptr - buffer));
  } else {
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 0);
    shown = std::string_view(buffer, static_cast<size_t>(result.ptr - buffer));
  }
  // Most frames show the same number as the last one; only a change touches the string.
  if (m_text->text != shown) m_text->text.assign(shown);
}

TweenColorData& TargetText::GetTargetData(TweenColorData& data) {
  data.TargetData = ColorValues(m_text->color);
  return data;
}

void TargetText::SetTargetData(const TweenColorData& data) {
  if (data.TargetData.size() == 4) {
    m_text->color = WholeColor(data.TargetData);
    return;
  }
  TextExt::SetColor(*m_text, AsSpan(data.TargetData));
}

TweenFadeData& TargetText::GetTargetData(TweenFadeData& data) {
  data.TargetData = TweenValues(TextExt::Alpha(*m_text));
  return data;
}

void TargetText::SetTargetData(const TweenFadeData& data) {
  TextExt::SetAlpha(*m_text, data.TargetData[0]);
}

}  // namespace vantrel
