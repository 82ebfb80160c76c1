#pragma once
// Colouring an image or a text: r, g, b and a move together, To or By, from the colour the element has
// when the tween is played.

#include <string>
#include <vector>

#include "engine/fields.h"
#include "engine/math.h"
#include "tween/tween_base.h"

namespace vantrel {

struct ColorData {
  engine::Color m_color;
  TweenData m_tween;

  ColorData() = default;
  ColorData(const engine::Color& color, const TweenData& tween) : m_color(color), m_tween(tween) {}

  void Reflect(engine::Fields& f);
};

class CTweenColor : public CTweenBase<TweenColorData> {
 public:
  // One To step.
  CTweenColor(engine::Node* node, const engine::Color& color, float duration, float delay, Easing ease,
              TargetType type);
  CTweenColor(std::string id, TargetType type, engine::Node* node, std::vector<ColorData> data);
  CTweenColor(std::string id, TargetType type, engine::Node* node, std::vector<ColorData> data,
              const LoopData& loop);

  void Play() override;

  std::vector<ColorData> m_data;
};

}  // namespace vantrel
