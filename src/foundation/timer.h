#pragma once
// A count-up stopwatch advanced by the frame delta time, and its state record. Nothing advances on its
// own clock: the owner passes the delta time every frame and drops or resets the timer once it has
// run out.

#include "engine/fields.h"

namespace vantrel {

struct TimerData {
  float Max = 0.0f;         // the duration in seconds
  float Cur = 0.0f;         // the elapsed time in seconds, counting up from 0
  float Multiplier = 1.0f;  // speed factor of every advance (1 = real time)

  TimerData() = default;
  explicit TimerData(float max) : Max(max) {}
  TimerData(float max, float multiplier) : Max(max), Multiplier(multiplier) {}
  TimerData(const TimerData& other) = default;
  TimerData& operator=(const TimerData& other) = default;

  void Reflect(engine::Fields& f);
};

class Timer {
 public:
  // A timer with its own copy of `timerData`; the copy keeps the elapsed time.
  explicit Timer(const TimerData& timerData) : m_data(timerData) {}
  explicit Timer(float max) : m_data(max) {}
  explicit Timer(int max) : m_data(static_cast<float>(max)) {}
  // So that a literal such as Timer(1.5) is not ambiguous between the two above.
  explicit Timer(double max) : m_data(static_cast<float>(max)) {}

  // Cur += Multiplier * dT. True while Cur <= Max (inclusive: landing exactly on Max still runs),
  // false once Cur has passed Max. The timer keeps counting either way. A negative multiplier counts
  // backwards and never runs out. Inline: tweens advance a timer for every animated value every frame.
  bool UpdateTimer(float dT) {
    m_data.Cur += m_data.Multiplier * dT;
    return m_data.Cur <= m_data.Max;
  }
  void Reset() { m_data.Cur = 0.0f; }
  // More time to run: Cur = clamp(Cur - time, 0, Max).
  void AddTime(float time);

  float GetCurrentTime() const { return m_data.Cur; }
  // The time left, Max - Cur (negative once overrun).
  float GetDeltaTime() const { return m_data.Max - m_data.Cur; }
  // Cur / Max, the elapsed fraction (above 1 once overrun). With Max = 0 this is the float
  // division's answer: infinity once any time has passed, NaN before.
  float GetPercentage() const { return m_data.Cur / m_data.Max; }

  const TimerData& Data() const { return m_data; }

 private:
  TimerData m_data;
};

}  // namespace vantrel
