#pragma once
// Counting a text from one number to another, shown as whole numbers. The text's current content is
// not read: the count always runs from m_from to m_to.

#include <string>

#include "engine/fields.h"
#include "tween/tween_base.h"

namespace vantrel {

struct NumberData {
  float m_from = 0.0f;
  float m_to = 0.0f;
  Easing m_easeType = Easing::Linear;
  TimeData m_timeData;

  NumberData() = default;
  NumberData(float fr, float to, Easing easeType, const TimeData& time)
      : m_from(fr), m_to(to), m_easeType(easeType), m_timeData(time) {}

  void Reflect(engine::Fields& f);
};

class CTweenNumber : public CTweenBase<TweenNumberData> {
 public:
  CTweenNumber(std::string id, TargetType type, engine::Node* node, const NumberData& data);
  CTweenNumber(std::string id, TargetType type, engine::Node* node, const NumberData& data,
               const LoopData& loop);
  // On the node's text.
  CTweenNumber(engine::Node* node, const NumberData& data);

  void Play() override;

  NumberData m_data;
};

}  // namespace vantrel
