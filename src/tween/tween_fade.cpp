/*
 * Builds a chain of lerp nodes from a list of alpha steps and starts it. Every constructor
 * delegates to the last one, which stores the steps, the repeat settings and the flip flag; nodes
 * are made only in Play. Play can first write a starting alpha, then reads the alpha back and
 * begins each step where the one before ends.
 */
#include "tween/tween_fade.h"

#include <utility>

namespace vantrel {

void FadeData::Reflect(engine::Fields& f) {
  f.Field("m_alpha", m_alpha);
  f.Field("m_tween", m_tween);
}

CTweenFade::CTweenFade(engine::Node* node, float alpha, float duration, TargetType type,
                       bool shouldFlipOnStart)
    : CTweenFade(TweenIdOf(node), type, node, {FadeData(alpha, duration, Easing::Linear, 0.0f)},
                 shouldFlipOnStart) {}

// The forms without a flip argument pass false, so their fade starts from the alpha found at Play.
CTweenFade::CTweenFade(engine::Node* node, float alpha, float duration, float delay, Easing ease,
                       TargetType type)
    : CTweenFade(TweenIdOf(node), type, node, {FadeData(alpha, duration, ease, delay)}, false) {}

CTweenFade::CTweenFade(engine::Node* node, float alpha, float duration, const LoopData& loop, float delay,
                       Easing ease, TargetType type)
    : CTweenFade(TweenIdOf(node), type, node, {FadeData(alpha, duration, ease, delay)}, loop, false) {}

CTweenFade::CTweenFade(TargetType type, engine::Node* node, const FadeData& fadeData)
    : CTweenFade(TweenIdOf(node), type, node, std::vector<FadeData>{fadeData}, false) {}

CTweenFade::CTweenFade(TargetType type, engine::Node* node, std::vector<FadeData> fadeData,
                       bool shouldFlipOnStart)
    : CTweenFade(TweenIdOf(node), type, node, std::move(fadeData), shouldFlipOnStart) {}

CTweenFade::CTweenFade(std::string id, TargetType type, engine::Node* node, std::vector<FadeData> fadeData,
                       bool shouldFlipOnStart)
    : CTweenFade(std::move(id), type, node, std::move(fadeData), LoopData(0), shouldFlipOnStart) {}

CTweenFade::CTweenFade(std::string id, TargetType type, engine::Node* node, std::vector<FadeData> fadeData,
                       const LoopData& loop, bool shouldFlipOnStart)
    : CTweenBase(std::move(id), type, node, loop),
      m_data(std::move(fadeData)),
      m_shouldFlipOnStart(shouldFlipOnStart) {}

void CTweenFade::Init(std::vector<FadeData> fadeData, const LoopData& loop, bool flipOnStart) {
  // Playing nodes are copies, so replacing the steps does not disturb them.
  m_data = std::move(fadeData);
  m_loop = loop;
  m_shouldFlipOnStart = flipOnStart;
}

void CTweenFade::Play() {
  if (PlayWithoutTarget()) return;
  // The last step's own m_alpha decides, even for a By step, where it is an offset: 1 starts the
  // fade at 0, while 0.5 or 0 starts it at 1. The empty check must come first because back() needs
  // an element.
  if (m_shouldFlipOnStart && !m_data.empty())
    m_tween.Values(TweenValues(m_data.back().m_alpha >= 1.0f ? 0.0f : 1.0f));
  // Read after the flip, so the first node starts from the snapped alpha.
  TweenValues s = m_tween.Values();
  std::vector<TweenLerpData>& nodes = m_tween.BeginChain();
  for (const FadeData& step : m_data) {
    const TweenValues value(step.m_alpha);
    // From 0.2, By 0.3 and then By 0.4 give the nodes 0.2 to 0.5 and 0.5 to 0.9. The sum is not
    // clamped here.
    const TweenValues e = step.m_tween.m_tweenType == TweenType::By ? s + value : value;
    nodes.emplace_back(s, e, step.m_tween);
    s = e;
  }
  m_tween.PlayChain(m_loop);
}

}  // namespace vantrel
