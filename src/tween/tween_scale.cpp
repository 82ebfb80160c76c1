/*
 * Turns a list of scale steps into one chain of tween nodes and plays it. The shorter constructors
 * wrap a single step in a list and end in the constructor that takes both steps and loop, which
 * alone fills m_data. Play works out the start and end of each step afresh, so a change to m_data
 * counts from the next Play.
 */
#include "tween/tween_scale.h"

#include <utility>

namespace vantrel {

void ScaleData::Reflect(engine::Fields& f) {
  f.Field("m_scale", m_scale);
  f.Field("m_tween", m_tween);
}

CTweenScale::CTweenScale(std::string id, engine::Node* node, engine::Vec2 scale, float duration, float delay,
                         Easing ease, TargetType type)
    : CTweenScale(std::move(id), type, node, {ScaleData(scale, duration, ease, delay)}) {}

CTweenScale::CTweenScale(engine::Node* node, engine::Vec2 scale, float duration, float delay, Easing ease,
                         TargetType type)
    : CTweenScale(TweenIdOf(node), node, scale, duration, delay, ease, type) {}

CTweenScale::CTweenScale(engine::Node* node, engine::Vec2 scale, float duration, const LoopData& loop,
                         float delay, Easing ease, TargetType type)
    : CTweenScale(TweenIdOf(node), type, node, {ScaleData(scale, duration, ease, delay)}, loop) {}

CTweenScale::CTweenScale(TargetType type, engine::Node* node, const ScaleData& data)
    : CTweenScale(TweenIdOf(node), type, node, std::vector<ScaleData>{data}) {}

CTweenScale::CTweenScale(std::string id, TargetType type, engine::Node* node, std::vector<ScaleData> data)
    : CTweenScale(std::move(id), type, node, std::move(data), LoopData(0)) {}

CTweenScale::CTweenScale(std::string id, TargetType type, engine::Node* node, std::vector<ScaleData> data,
                         const LoopData& loop)
    : CTweenBase(std::move(id), type, node, loop), m_data(std::move(data)) {}

void CTweenScale::Play() {
  if (PlayWithoutTarget()) return;
  TweenValues s = m_tween.Values();
  std::vector<TweenLerpData>& nodes = m_tween.BeginChain();
  for (const ScaleData& step : m_data) {
    const TweenValues value(step.m_scale);
    // By adds to where the previous step ended, To ignores it: from (1, 1), a To (2, 2) and then a
    // By (0.5, 0) give the nodes (1, 1) to (2, 2) and (2, 2) to (2.5, 2).
    const TweenValues e = step.m_tween.m_tweenType == TweenType::By ? s + value : value;
    nodes.emplace_back(s, e, step.m_tween);
    s = e;
  }
  m_tween.PlayChain(m_loop);
}

}  // namespace vantrel
