#include "foundation/timer.h"

namespace vantrel {

void TimerData::Reflect(engine::Fields& f) {
  f.Field("Max", Max);
  f.Field("Cur", Cur);
  f.Field("Multiplier", Multiplier);
}

void Timer::AddTime(float time) {
  // The lower bound is tested first, so a timer with a negative Max (an authoring mistake) still
  // gets a defined answer (0) instead of an inverted clamp.
  float cur = m_data.Cur - time;
  if (cur < 0.0f)
    cur = 0.0f;
  else if (cur > m_data.Max)
    cur = m_data.Max;
  m_data.Cur = cur;
}

}  // namespace vantrel
