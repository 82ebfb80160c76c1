#pragma once

#include "engine/math.h"

namespace vantrel::pretend {

struct Constants {
  // The minimum width and height of an enlarged hit area.
  static constexpr engine::Vec2 TapAreaThreshold{50.0f, 50.0f};
};

}  // namespace vantrel::pretend
