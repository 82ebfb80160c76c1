#pragma once

#include "engine/behaviour.h"
#include "engine/math.h"

namespace engine {

// Something drawn that may catch touches.
class Graphic : public Behaviour {
 public:
  void Reflect(Fields& f) override;
  bool ShapesDrawing() const override { return true; }
  Color color{1, 1, 1, 1};
  bool catchesTouches = true;
};

}  // namespace engine
