#pragma once
// Fading an image, a text or an alpha group. With flip on start, playing first snaps the alpha to the
// opposite end of where the chain is going (0 before a fade to 1 or more, 1 otherwise), so a fade-in
// always starts fully transparent and a fade-out fully opaque.

#include <string>
#include <vector>

#include "engine/fields.h"
#include "tween/tween_base.h"

namespace vantrel {

struct FadeData {
  float m_alpha = 0.0f;  // 0..1
  TweenData m_tween;

  FadeData() = default;
  FadeData(float alpha, const TweenData& tween) : m_alpha(alpha), m_tween(tween) {}
  FadeData(float alpha, float duration, Easing ease, float delay)
      : m_alpha(alpha), m_tween(TweenType::To, ease, TimeData(duration, delay)) {}

  void Reflect(engine::Fields& f);
};

class CTweenFade : public CTweenBase<TweenFadeData> {
 public:
  // One To, Linear step without delay.
  CTweenFade(engine::Node* node, float alpha, float duration, TargetType type, bool shouldFlipOnStart);
  CTweenFade(engine::Node* node, float alpha, float duration, float delay, Easing ease, TargetType type);
  CTweenFade(engine::Node* node, float alpha, float duration, const LoopData& loop, float delay, Easing ease,
             TargetType type);
  CTweenFade(TargetType type, engine::Node* node, const FadeData& fadeData);
  CTweenFade(TargetType type, engine::Node* node, std::vector<FadeData> fadeData, bool shouldFlipOnStart);
  CTweenFade(std::string id, TargetType type, engine::Node* node, std::vector<FadeData> fadeData,
             bool shouldFlipOnStart);
  CTweenFade(std::string id, TargetType type, engine::Node* node, std::vector<FadeData> fadeData,
             const LoopData& loop, bool shouldFlipOnStart);

  // Replaces the steps, the repeat settings and the flag; a chain already playing goes on as it was.
  void Init(std::vector<FadeData> fadeData, const LoopData& loop, bool flipOnStart);

  void Play() override;

  std::vector<FadeData> m_data;
  bool m_shouldFlipOnStart = false;
};

}  // namespace vantrel
