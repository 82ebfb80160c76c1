#pragma once

#include "engine/behaviour.h"

namespace engine {

// Multiplies alpha down the tree; can make its subtree non-interactable or transparent to touches.
class AlphaGroup final : public Behaviour {
  QF_BEHAVIOUR(AlphaGroup)

 public:
  void Reflect(Fields& f) override;
  bool ShapesDrawing() const override { return true; }
  float alpha = 1.0f;         // [0, 1]
  bool interactable = true;   // false: handlers below receive nothing
  bool blocksTouches = true;  // false: graphics below are not hit
};

}  // namespace engine
