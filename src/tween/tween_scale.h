#pragma once
// Scaling a UI rect (or an image's rect) in x and y; z scale is written as 0. Steps are To or By, from
// the scale the rect has when the tween is played.

#include <string>
#include <vector>

#include "engine/fields.h"
#include "engine/math.h"
#include "tween/tween_base.h"

namespace vantrel {

struct ScaleData {
  engine::Vec2 m_scale;
  TweenData m_tween;

  ScaleData() = default;
  ScaleData(engine::Vec2 scale, const TweenData& tween) : m_scale(scale), m_tween(tween) {}
  ScaleData(engine::Vec2 scale, float duration, Easing ease, float delay)
      : m_scale(scale), m_tween(TweenType::To, ease, TimeData(duration, delay)) {}

  void Reflect(engine::Fields& f);
};

class CTweenScale : public CTweenBase<TweenScaleData> {
 public:
  // One To step.
  CTweenScale(std::string id, engine::Node* node, engine::Vec2 scale, float duration, float delay,
              Easing ease, TargetType type);
  CTweenScale(engine::Node* node, engine::Vec2 scale, float duration, float delay, Easing ease,
              TargetType type);
  CTweenScale(engine::Node* node, engine::Vec2 scale, float duration, const LoopData& loop, float delay,
              Easing ease, TargetType type);
  CTweenScale(TargetType type, engine::Node* node, const ScaleData& data);
  CTweenScale(std::string id, TargetType type, engine::Node* node, std::vector<ScaleData> data);
  CTweenScale(std::string id, TargetType type, engine::Node* node, std::vector<ScaleData> data,
              const LoopData& loop);

  void Play() override;

  std::vector<ScaleData> m_data;
};

}  // namespace vantrel
