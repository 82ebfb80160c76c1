/*
 * Draws a random float from an authored range, clamping the ends on the first draw; only the two
 * ends are reflected, so the clamped flag stays run-time state.
 */
#include "foundation/range_data.h"

#include "foundation/math_extensions.h"

namespace vantrel {

void RangeData::Clamp() {
  if (m_hasClamped) return;
  m_min = MathExtensions::Clamp(m_min, 0.0f, 1000.0f);
  // Uses the minimum as just clamped, so authored ends 5 and 2 become 5 and 5.
  m_max = MathExtensions::Clamp(m_max, m_min, 1000.0f);
  m_hasClamped = true;
}

float RangeData::GetRand() {
  Clamp();
  if (MathExtensions::Approximately(m_min, m_max)) return m_max;
  Random random = MathExtensions::GetRandom();
  const float u = static_cast<float>(random.NextDouble());
  return m_min + (m_max - m_min) * u;
}

void RangeData::Reflect(engine::Fields& f) {
  f.Field("m_min", m_min);
  f.Field("m_max", m_max);
}

}  // namespace vantrel
