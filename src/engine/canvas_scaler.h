#pragma once

#include <span>

#include "engine/behaviour.h"
#include "engine/math.h"

namespace engine {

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
