#pragma once
// An authored number range that is drawn from at random each time it is used. Before the first draw the
// ends are clamped once into 0 <= m_min <= m_max <= 1000; later changes to the ends are not clamped again.

#include "engine/fields.h"

namespace vantrel {

struct RangeData {
  float m_min = 0.0f;
  float m_max = 0.0f;
  bool m_hasClamped = false;  // run-time only, not authored

  RangeData() = default;
  explicit RangeData(float def) : m_min(def), m_max(def) {}
  RangeData(float min, float max) : m_min(min), m_max(max) {}

  // m_max when the (clamped) ends are approximately equal, otherwise m_min + (m_max - m_min) * u with u
  // uniform in [0, 1) from a generator made for this one draw.
  float GetRand();
  // m_min into [0, 1000], then m_max into [m_min, 1000]; only the first call does anything.
  void Clamp();

  void Reflect(engine::Fields& f);
};

}  // namespace vantrel
