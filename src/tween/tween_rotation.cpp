/*
 * Turns a list of angle steps into a chain of lerp nodes and starts it. Play reads the target's
 * angle once, then carries each step's end into the next, folding every start so that angles just
 * below a full turn count as small negative ones.
 */
#include "tween/tween_rotation.h"

#include <utility>

namespace vantrel {

void RotationData::Reflect(engine::Fields& f) {
  f.Field("m_rotation", m_rotation);
  f.Field("m_tween", m_tween);
}

CTweenRotation::CTweenRotation(TargetType type, engine::Node* node, const RotationData& data)
    : CTweenRotation(TweenIdOf(node), type, node, data) {}

CTweenRotation::CTweenRotation(std::string id, TargetType type, engine::Node* node, const RotationData& data)
    : CTweenRotation(std::move(id), type, node, std::vector<RotationData>{data}) {}

CTweenRotation::CTweenRotation(engine::Node* node, float rotation, float duration, Easing ease,
                               TargetType type)
    : CTweenRotation(TweenIdOf(node), type, node, RotationData(rotation, duration, ease, 0.0f)) {}

CTweenRotation::CTweenRotation(std::string id, TargetType type, engine::Node* node,
                               std::vector<RotationData> data)
    : CTweenRotation(std::move(id), type, node, std::move(data), LoopData(0)) {}

CTweenRotation::CTweenRotation(std::string id, TargetType type, engine::Node* node,
                               std::vector<RotationData> data, const LoopData& loop)
    : CTweenBase(std::move(id), type, node, loop), m_data(std::move(data)) {}

void CTweenRotation::Play() {
  if (PlayWithoutTarget()) return;
  // The target reads a whole angle in [0, 360].
  float r = m_tween.Values()[0];
  std::vector<TweenLerpData>& nodes = m_tween.BeginChain();
  for (const RotationData& step : m_data) {
    // A start of 350 becomes -10, so To 10 turns 20 degrees forward instead of 340 back; 180
    // itself stays. One turn at most is taken off.
    const float start = r > 180.0f ? r - 360.0f : r;
    // The authored angle is not folded: To 350 from 0 turns the long way, 350 degrees forward.
    const float end = step.m_tween.m_tweenType == TweenType::By ? start + step.m_rotation : step.m_rotation;
    nodes.emplace_back(start, end, step.m_tween);
    // Kept unfolded; an end of 270 makes the next node start at -90, the same orientation.
    r = end;
  }
  m_tween.PlayChain(m_loop);
}

}  // namespace vantrel
