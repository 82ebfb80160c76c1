/*
 * Turns a list of colour steps into one chain of lerps each time it is played. The shorter
 * constructors delegate to the full one, supplying a single To step or LoopData(0).
 */
#include "tween/tween_color.h"

#include <utility>

namespace vantrel {

void ColorData::Reflect(engine::Fields& f) {
  f.Field("m_color", m_color);
  f.Field("m_tween", m_tween);
}

CTweenColor::CTweenColor(engine::Node* node, const engine::Color& color, float duration, float delay,
                         Easing ease, TargetType type)
    : CTweenColor(TweenIdOf(node), type, node,
                  {ColorData(color, TweenData(TweenType::To, ease, TimeData(duration, delay)))}) {}

CTweenColor::CTweenColor(std::string id, TargetType type, engine::Node* node, std::vector<ColorData> data)
    : CTweenColor(std::move(id), type, node, std::move(data), LoopData(0)) {}

CTweenColor::CTweenColor(std::string id, TargetType type, engine::Node* node, std::vector<ColorData> data,
                         const LoopData& loop)
    : CTweenBase(std::move(id), type, node, loop), m_data(std::move(data)) {}

void CTweenColor::Play() {
  if (PlayWithoutTarget()) return;
  TweenValues s = m_tween.Values();
  std::vector<TweenLerpData>& nodes = m_tween.BeginChain();
  for (const ColorData& step : m_data) {
    const TweenValues value(step.m_color);
    // By counts from the end of the previous step, not from the colour at the start of play: from
    // red 0.2, To 0.5 then By 0.25 gives 0.2 to 0.5, then 0.5 to 0.75.
    const TweenValues e = step.m_tween.m_tweenType == TweenType::By ? s + value : value;
    nodes.emplace_back(s, e, step.m_tween);
    s = e;
  }
  m_tween.PlayChain(m_loop);
}

}  // namespace vantrel
