/*
 * Answers questions about an animator by asking it afresh on each call, keeping no state here, so
 * an answer holds only for the moment it was given.
 */
#include "foundation/anim_state_extensions.h"

namespace vantrel {

bool AnimStateExtensions::HasParameterOfType(const engine::Animator& animator, const std::string& name,
                                             engine::AnimParamType type) {
  return animator.HasParameterOfType(name, type);
}

bool AnimStateExtensions::IsPlayingTag(const engine::Animator& animator, const std::string& tag) {
  return animator.CurrentStateHasTag(tag);
}

// A finished state with another tag gives false.
bool AnimStateExtensions::HasFinishedPlayingAnim(const engine::Animator& animator, const std::string& tag) {
  return animator.CurrentStateHasTag(tag) && animator.NormalizedTime() >= 1.0f && !animator.IsInTransition();
}

}  // namespace vantrel
