#include "engine/canvas_scaler.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/node.h"
#include "engine/world.h"

namespace engine {

namespace {
// The first entry of each value is its canonical name (what a writer emits); the lower-case
// spellings that scene authors also use are accepted as aliases.
constexpr std::array<EnumEntry, 6> kScreenMatchModeNames{{
    {"MatchWidthOrHeight", 0},
    {"Expand", 1},
    {"Shrink", 2},
    {"matchWidthOrHeight", 0},
    {"expand", 1},
    {"shrink", 2},
}};
}  // namespace

std::span<const EnumEntry> EnumEntriesOf(ScreenMatchMode) {
  return kScreenMatchModeNames;
}

void CanvasScaler::Reflect(Fields& f) {
  f.Field("referenceResolution", referenceResolution);
  f.Field("matchMode", matchMode);
  f.Field("matchWidthOrHeight", matchWidthOrHeight);
}

float CanvasScaler::ScaleFactor(Vec2 screen) const {
  const Vec2 ref = referenceResolution;
  // A degenerate screen (minimised window) or reference keeps the canvas at one unit per pixel
  // rather than producing zero or infinite scales.
  if (!(screen.x > 0.0f && screen.y > 0.0f && ref.x > 0.0f && ref.y > 0.0f)) return 1.0f;
  const float sx = screen.x / ref.x;
  const float sy = screen.y / ref.y;
  switch (matchMode) {
    case ScreenMatchMode::MatchWidthOrHeight: {
      // Interpolated in log space so that a match of 0.5 treats doubling one side and halving the
      // other alike.
      const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
      return std::exp(std::log(sx) + (std::log(sy) - std::log(sx)) * m);
    }
    case ScreenMatchMode::Expand:
      return std::min(sx, sy);
    case ScreenMatchMode::Shrink:
      return std::max(sx, sy);
  }
  return std::min(sx, sy);
}

void CanvasScaler::Apply() {
  Node* n = node();
  // Only a root canvas is sized from the screen; a scaler below another canvas leaves its rect alone.
  if (!n || n->parent() || !n->world()) return;
  const Vec2 screen = n->world()->screenSize();
  const float s = ScaleFactor(screen);
  RectTransform& rt = n->rect();
  rt.anchorMin = {0.0f, 0.0f};
  rt.anchorMax = {0.0f, 0.0f};
  rt.pivot = {0.5f, 0.5f};
  rt.anchoredPosition = {screen.x * 0.5f, screen.y * 0.5f};
  rt.sizeDelta = {screen.x / s, screen.y / s};
  rt.localScale = {s, s, 1.0f};
  rt.localEulerAngles = {0.0f, 0.0f, 0.0f};
}

}  // namespace engine
