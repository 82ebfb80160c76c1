#pragma once
// UIMask: clips the node's children to the node's rect, for drawing and for touches, by adding the
// engine's rect mask to its node when it starts.

#include "engine/behaviour.h"

namespace vantrel {

class UIMask : public engine::Behaviour {
  QF_BEHAVIOUR(UIMask)

 protected:
  void Start() override;
};

}  // namespace vantrel
