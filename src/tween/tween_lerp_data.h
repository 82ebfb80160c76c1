#pragma once
// One tween node: interpolates a float vector from a start to an end over a duration, after a delay,
// through an easing curve. The node waits in its delay, then interpolates, then is over; Replay rewinds
// it to waiting. Values and timers live inside the node, so advancing it never touches the heap.

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/math.h"
#include "foundation/timer.h"
#include "tween/easing.h"
#include "tween/tween_data.h"
#include "tween/tween_values.h"

namespace vantrel {

class TweenLerpData {
 public:
  // (Declared in the order an interpolating update reads them.)
  std::optional<Timer> m_lerpTimer;  // elapsed time of the running interpolation
  // Easing, duration and delay. The node keeps its own copy of the time record: drawing from its ranges
  // clamps them once, which is the same for every copy of an authored record.
  TweenData m_tweenData;
  TweenValues m_start;
  TweenValues m_end;
  std::optional<Timer> m_delayTimer;  // elapsed time of the waiting delay

  // Every constructor ends rewound (Replay). Those without a TweenData use To, Linear and
  // TimeData(duration, delay).
  TweenLerpData(const TweenValues& start, const TweenValues& end, const TweenData& tweenData);
  TweenLerpData(float start, float end, const TweenData& tweenData);
  TweenLerpData(float start, float end, const TimeData& timeData);
  TweenLerpData(const TweenValues& start, const TweenValues& end, float duration, float delay);
  TweenLerpData(engine::Vec2 start, engine::Vec2 end, float duration, float delay);
  TweenLerpData(float start, float end, float duration, float delay);

  // The current interpolated values.
  const TweenValues& Values() const { return m_values; }

  // Advances the node by dt; false once it is over. The update that leaves the delay does not move
  // the values (even a zero delay costs one update), the overshoot of the delay is discarded, the
  // update on which the fraction reaches exactly 1 lands on the end values, and the first update past
  // the duration reports false without changing them.
  bool Lerping(float dt);
  // Values for the time fraction `percentage`, eased and clamped to [start, end].
  void Lerp(float percentage);
  // Back to waiting: values at the start, a fresh delay drawn, no interpolation running.
  void Replay();
  // Over: no timers, values at the end.
  void Done();
  // Exchanges start and end (the way back of a yoyo chain).
  void Swap();

  // The eased fraction for the time fraction `percentage`, clamped to [0, 1]: 0 below (and for NaN),
  // at most 1 above, so curves that overshoot hold at the ends.
  static float EasedFraction(float percentage, Easing easeType);
  // The clamp alone.
  static float ClampEased(float e) {
    e = e > 0.0f ? e : 0.0f;
    return e < 1.0f ? e : 1.0f;
  }

  // Hands back an interpolation that was advanced outside the node: a tween advances the node it is
  // playing inline, from its own copy of the lerp timer, and puts the timer and the values that copy
  // stands for back here before the node takes over again.
  void Restore(const TimerData& lerpTimer, const TweenValues& values) {
    m_delayTimer.reset();
    m_lerpTimer.emplace(lerpTimer);
    m_values = values;
  }

 private:
  TweenValues m_values;
};

// Advancing and interpolating are inline: they run for every playing tween on every frame.
[[gnu::always_inline]] inline bool TweenLerpData::Lerping(float dt) {
  if (m_lerpTimer) {
    // f = elapsed / limit after adding dt: formed from the sum the timer is about to hold
    // (Cur + Multiplier * dt, as UpdateTimer forms it), and the timer advances after the Lerp. A
    // tween that advances this node inline (CTween) forms f the same way and relies on Cur / Max
    // giving back the fraction of the last Lerp.
    const TimerData& timer = m_lerpTimer->Data();
    const float f = (timer.Cur + timer.Multiplier * dt) / timer.Max;
    if (f <= 1.0f) [[likely]] {
      Lerp(f);
      m_lerpTimer->UpdateTimer(dt);
      return true;
    }
    if (f > 1.0f) {
      m_lerpTimer.reset();
      return false;
    }
    // A zero duration advanced by a zero delta gives 0 / 0: nothing has happened yet, so the values
    // stay, and the next positive delta (an infinite fraction) ends the node.
    m_lerpTimer->UpdateTimer(dt);
    return true;
  }
  if (m_delayTimer) {
    if (m_delayTimer->UpdateTimer(dt)) return true;
    // The delay is over: the interpolation starts from zero on the next update. The time by which the
    // delay was overshot is dropped.
    const float duration = m_tweenData.m_timeData.m_duration.GetRand();
    m_lerpTimer.emplace(duration);
    m_delayTimer.reset();
    return true;
  }
  return false;
}

[[gnu::always_inline]] inline float TweenLerpData::EasedFraction(float percentage, Easing easeType) {
  return ClampEased(CEasings::GetEasing(percentage, easeType));
}

[[gnu::always_inline]] inline void TweenLerpData::Lerp(float percentage) {
  // The values keep the length they got from the start values on Replay.
  m_values.SetLerp(m_start, m_end, EasedFraction(percentage, m_tweenData.m_easeType));
}

}  // namespace vantrel
