#pragma once
// Base of behaviours that build (parts of) a scene from code: each names the builds it offers and performs
// one on request.

#include <string>
#include <vector>

#include "engine/behaviour.h"

namespace vantrel {

class ISceneBuilder : public engine::Behaviour {
 public:
  // The ids of the builds this builder offers.
  virtual std::vector<std::string> BuilderIds() const = 0;
  virtual void BuildScene(const std::string& builderId) = 0;
};

}  // namespace vantrel
