/*
 * Sets up, rewinds, ends and reverses one interpolation node. Its phase is held by which timer
 * exists: the delay timer while waiting, the lerp timer while interpolating, neither once it is
 * over.
 */
#include "tween/tween_lerp_data.h"

#include <utility>

namespace vantrel {

TweenLerpData::TweenLerpData(const TweenValues& start, const TweenValues& end, const TweenData& tweenData)
    : m_tweenData(tweenData), m_start(start), m_end(end) {
  Replay();
}

TweenLerpData::TweenLerpData(float start, float end, const TweenData& tweenData)
    : TweenLerpData(TweenValues(start), TweenValues(end), tweenData) {}

TweenLerpData::TweenLerpData(float start, float end, const TimeData& timeData)
    : TweenLerpData(TweenValues(start), TweenValues(end), TweenData(timeData)) {}

TweenLerpData::TweenLerpData(const TweenValues& start, const TweenValues& end, float duration, float delay)
    : TweenLerpData(start, end, TweenData(TimeData(duration, delay))) {}

TweenLerpData::TweenLerpData(engine::Vec2 start, engine::Vec2 end, float duration, float delay)
    : TweenLerpData(TweenValues(start), TweenValues(end), TweenData(TimeData(duration, delay))) {}

TweenLerpData::TweenLerpData(float start, float end, float duration, float delay)
    : TweenLerpData(TweenValues(start), TweenValues(end), TweenData(TimeData(duration, delay))) {}

void TweenLerpData::Replay() {
  m_values = m_start;
  // Drawn again on each rewind, so a ranged delay can differ between repeats. The duration is
  // drawn later, when Lerping ends the delay.
  m_delayTimer.emplace(m_tweenData.m_timeData.m_delay.GetRand());
  m_lerpTimer.reset();
}

void TweenLerpData::Done() {
  m_delayTimer.reset();
  m_lerpTimer.reset();
  m_values = m_end;
}

// Leaves the current values and timers alone; a Replay has to follow before the values show the
// new start.
void TweenLerpData::Swap() {
  std::swap(m_start, m_end);
}

}  // namespace vantrel
