#pragma once
// Queries on the engine's animation state machine.

#include <string>

#include "engine/animator.h"

namespace vantrel {

class AnimStateExtensions {
 public:
  // A parameter with exactly this name and type exists.
  static bool HasParameterOfType(const engine::Animator& animator, const std::string& name,
                                 engine::AnimParamType type);
  // The current state (the machine has one layer) carries `tag`.
  static bool IsPlayingTag(const engine::Animator& animator, const std::string& tag);
  // The current state carries `tag`, has played through (normalized time at least 1) and no transition
  // is under way.
  static bool HasFinishedPlayingAnim(const engine::Animator& animator, const std::string& tag);
};

}  // namespace vantrel
