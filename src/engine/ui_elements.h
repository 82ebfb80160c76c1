#pragma once
// The UI behaviours drawn and hit-tested by the engine: images, texts, alpha groups, masks and the
// canvas scaler.

#include <span>
#include <string>
#include <string_view>

#include "engine/behaviour.h"
#include "engine/math.h"

namespace engine {

// Something drawn that may catch touches.
class Graphic : public Behaviour {
 public:
  void Reflect(Fields& f) override;
  Color color{1, 1, 1, 1};
  bool catchesTouches = true;
};

class Image final : public Graphic {
  QF_BEHAVIOUR(Image)

 public:
  void Reflect(Fields& f) override;
  // The sprite's natural size in canvas units (from the file; 100 x 100 when it cannot be read).
  // The file is read once per sprite path; later calls answer from a cache.
  Vec2 NativeSize() const;
  void SetNativeSize();

  std::string sprite;  // resource path ("sprites/bath/sponge"), empty draws a plain rectangle
  bool preserveAspect = false;

 private:
  mutable std::string nativeSizeSprite_;  // the sprite path nativeSize_ was read for
  mutable Vec2 nativeSize_{100.0f, 100.0f};
  mutable bool nativeSizeKnown_ = false;
};

// A sprite file's natural size: an SVG's width and height attributes (or its viewBox), a PNG's
// header. False (size untouched) when the text holds no usable size.
bool SvgNativeSize(std::string_view svgText, Vec2& size);
bool PngNativeSize(std::string_view pngBytes, Vec2& size);
// Reads the start of the file at `filePath` and dispatches on its content (PNG signature or SVG).
bool SpriteFileNativeSize(const std::string& filePath, Vec2& size);

enum class TextAlign { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
std::span<const EnumEntry> EnumEntriesOf(TextAlign);
// Where an alignment puts text in its box: 0 left, 0.5 centre, 1 right.
float HorizontalFraction(TextAlign align);
// 0 top, 0.5 middle, 1 bottom.
float VerticalFraction(TextAlign align);

class Text final : public Graphic {
  QF_BEHAVIOUR(Text)

 public:
  Text() { catchesTouches = false; }
  void Reflect(Fields& f) override;

  std::string text;
  float fontSize = 40.0f;
  TextAlign alignment = TextAlign::Center;
  bool wrap = true;
  bool bold = false;
  // The language whose fonts to prefer ("jp" for Japanese forms, "ch" for simplified Chinese);
  // empty follows the application's current language.
  std::string language;
  // The string is already shaped and in visual order (right-to-left text turned into presentation
  // forms and reordered, as the localization refresh does for Arabic): draw it left to right as it
  // is, without reordering or reshaping it again.
  bool visualOrder = false;
};

// Multiplies alpha down the tree; can make its subtree non-interactable or transparent to touches.
class AlphaGroup final : public Behaviour {
  QF_BEHAVIOUR(AlphaGroup)

 public:
  void Reflect(Fields& f) override;
  float alpha = 1.0f;         // [0, 1]
  bool interactable = true;   // false: handlers below receive nothing
  bool blocksTouches = true;  // false: graphics below are not hit
};

// Clips the subtree to the node's rect, for drawing and for touches.
class RectMask final : public Behaviour {
  QF_BEHAVIOUR(RectMask)

 public:
  void Reflect(Fields&) override {}
};

enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };
std::span<const EnumEntry> EnumEntriesOf(ScreenMatchMode);

// On a root node: sizes the canvas from the screen so that canvas units map to pixels by one factor.
class CanvasScaler : public Behaviour {
  QF_BEHAVIOUR(CanvasScaler)

 public:
  void Reflect(Fields& f) override;
  // The factor from canvas units to pixels for a screen of `screen` pixels.
  float ScaleFactor(Vec2 screen) const;
  // Places the root rect for the current screen: centred, sized screen / factor, scaled by factor.
  void Apply();

  Vec2 referenceResolution{640.0f, 1136.0f};
  ScreenMatchMode matchMode = ScreenMatchMode::Expand;
  float matchWidthOrHeight = 0.0f;  // 0 matches width, 1 height (MatchWidthOrHeight mode)

 protected:
  void Awake() override { Apply(); }
  void Update(float) override { Apply(); }
};

}  // namespace engine
