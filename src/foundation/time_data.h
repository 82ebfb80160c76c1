#pragma once
// An authored duration with a delay, in seconds; both are ranges drawn afresh each time they are used.

#include "engine/fields.h"
#include "foundation/range_data.h"

namespace vantrel {

struct TimeData {
  RangeData m_duration;
  RangeData m_delay;

  TimeData() = default;
  explicit TimeData(float duration) : m_duration(duration), m_delay(0.0f) {}
  TimeData(float duration, float delay) : m_duration(duration), m_delay(delay) {}
  // The range is taken as it is, its clamped flag included.
  explicit TimeData(const RangeData& duration) : m_duration(duration), m_delay(0.0f) {}
  TimeData(const RangeData& duration, const RangeData& delay) : m_duration(duration), m_delay(delay) {}

  void Reflect(engine::Fields& f);
};

}  // namespace vantrel
