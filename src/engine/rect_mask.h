#pragma once

#include "engine/behaviour.h"

namespace engine {

// Clips the subtree to the node's rect, for drawing and for touches.
class RectMask final : public Behaviour {
  QF_BEHAVIOUR(RectMask)

 public:
  void Reflect(Fields&) override {}
  bool ShapesDrawing() const override { return true; }
};

}  // namespace engine
