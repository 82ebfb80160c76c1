/*
 * Turns a list of position steps into a chain of lerp nodes and starts it. The constructors all
 * end in the last one, which stores the steps and repeat settings; the start position is read only
 * in Play.
 */
#include "tween/tween_move.h"

#include <utility>

namespace vantrel {

void MoveData::Reflect(engine::Fields& f) {
  f.Field("m_pos", m_pos);
  f.Field("m_tween", m_tween);
}

CTweenMove::CTweenMove(std::string id, engine::Node* node, engine::Vec2 pos, float duration, Easing ease,
                       TargetType type)
    : CTweenMove(std::move(id), type, node, {MoveData(pos, duration, TweenType::To, ease, 0.0f)}) {}

CTweenMove::CTweenMove(engine::Node* node, engine::Vec2 pos, float duration, Easing ease, TargetType type)
    : CTweenMove(TweenIdOf(node), node, pos, duration, ease, type) {}

// The duration is drawn from the range each time the node leaves its delay, so it can differ
// between plays and repeats.
CTweenMove::CTweenMove(engine::Node* node, engine::Vec2 pos, const RangeData& range, Easing ease,
                       TargetType type)
    : CTweenMove(TweenIdOf(node), type, node, {MoveData(pos, range, TweenType::To, ease)}) {}

CTweenMove::CTweenMove(engine::Node* node, std::vector<MoveData> moves, TargetType type)
    : CTweenMove(TweenIdOf(node), type, node, std::move(moves)) {}

CTweenMove::CTweenMove(TargetType type, engine::Node* node, const MoveData& moveData)
    : CTweenMove(TweenIdOf(node), type, node, std::vector<MoveData>{moveData}) {}

CTweenMove::CTweenMove(std::string id, TargetType type, engine::Node* node, std::vector<MoveData> moveData)
    : CTweenMove(std::move(id), type, node, std::move(moveData), LoopData(0)) {}

CTweenMove::CTweenMove(std::string id, TargetType type, engine::Node* node, std::vector<MoveData> moveData,
                       const LoopData& loop)
    : CTweenBase(std::move(id), type, node, loop), m_data(std::move(moveData)) {}

void CTweenMove::Play() {
  if (PlayWithoutTarget()) return;
  // Each step starts where the previous one ends; By steps add up.
  TweenValues s = m_tween.Values();
  std::vector<TweenLerpData>& nodes = m_tween.BeginChain();
  for (const MoveData& step : m_data) {
    const TweenValues value(step.m_pos);
    // From (10, 0), By (5, 5) and then To (0, 0) give the nodes (10, 0) to (15, 5) and (15, 5) to
    // (0, 0). These ends are fixed for the whole play, so a Restart loop goes back to (10, 0)
    // instead of drifting further on each repeat.
    const TweenValues e = step.m_tween.m_tweenType == TweenType::By ? s + value : value;
    // The node copies the step's tween settings, so later edits to m_data show only on the next
    // Play.
    nodes.emplace_back(s, e, step.m_tween);
    s = e;
  }
  m_tween.PlayChain(m_loop);
}

}  // namespace vantrel
