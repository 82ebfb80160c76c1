#pragma once
// A clock for deterministic runs: every frame lasts the same fixed time.

#include "engine/backend.h"

namespace platform::headless {

class FixedClock : public engine::Clock {
 public:
  static constexpr float kDefaultDelta = 1.0f / 60.0f;
  explicit FixedClock(float dt = kDefaultDelta) : m_dt(dt) {}
  float NextFrameDelta() override { return m_dt; }
  float delta() const { return m_dt; }
  void SetDelta(float dt) { m_dt = dt; }

 private:
  float m_dt;
};

}  // namespace platform::headless
