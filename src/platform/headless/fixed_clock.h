#pragma once
// A clock for deterministic runs: every frame lasts the same fixed time.

#include "engine/backend.h"

namespace platform::headless {

class FixedClock : public engine::Clock {
 public:
  static constexpr float kDefaultDelta = 1.0f / 60.0f;
  explicit FixedClock(float dt = kDefaultDelta) : dt_(dt) {}
  float NextFrameDelta() override { return dt_; }
  float delta() const { return dt_; }
  void SetDelta(float dt) { dt_ = dt; }

 private:
  float dt_;
};

}  // namespace platform::headless
