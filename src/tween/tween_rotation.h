#pragma once
// Turning a UI rect (or an image's rect) about the screen axis, in degrees. Angles are handled in
// (-180, 180]: a node starting above 180 degrees starts from the same angle minus a full turn, so a To 0
// step from 350 turns 10 degrees back rather than 350 forwards.

#include <string>
#include <vector>

#include "engine/fields.h"
#include "tween/tween_base.h"

namespace vantrel {

struct RotationData {
  float m_rotation = 0.0f;  // degrees
  TweenData m_tween;

  RotationData() = default;
  RotationData(float rot, const TweenData& tween) : m_rotation(rot), m_tween(tween) {}
  RotationData(float rot, float duration, Easing ease, float delay)
      : m_rotation(rot), m_tween(TweenType::To, ease, TimeData(duration, delay)) {}

  void Reflect(engine::Fields& f);
};

class CTweenRotation : public CTweenBase<TweenRotationData> {
 public:
  CTweenRotation(TargetType type, engine::Node* node, const RotationData& data);
  CTweenRotation(std::string id, TargetType type, engine::Node* node, const RotationData& data);
  // One To step without delay.
  CTweenRotation(engine::Node* node, float rotation, float duration, Easing ease, TargetType type);
  CTweenRotation(std::string id, TargetType type, engine::Node* node, std::vector<RotationData> data);
  CTweenRotation(std::string id, TargetType type, engine::Node* node, std::vector<RotationData> data,
                 const LoopData& loop);

  void Play() override;

  std::vector<RotationData> m_data;
};

}  // namespace vantrel
