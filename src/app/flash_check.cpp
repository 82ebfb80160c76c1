#include "flash_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/graphic.h"
#include "engine/node.h"
#include "pretend/components/particles.h"
#include "tween/tween_behaviours.h"

namespace quenfold {
namespace {

// What one step of a tween does to the picture: how long it takes (at its quickest) and whether it
// is a swing.
struct Step {
  float seconds = 0.0f;
  bool swing = false;
};

float Luminance(const engine::Color& c) {
  return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

float Quickest(const vantrel::TweenData& tween) {
  return std::max(0.0f, std::min(tween.m_timeData.m_duration.m_min, tween.m_timeData.m_duration.m_max)) +
         std::max(0.0f, std::min(tween.m_timeData.m_delay.m_min, tween.m_timeData.m_delay.m_max));
}

// How often a tween of `steps` flashes, played with `loop`; 0 when it cannot flash more than
// kMaxFlashesPerSecond times in all. Every loop is one more play of the steps: a yoyo loop plays them
// backwards (the same swings the other way), a restarted one starts them again from the first value,
// so `wrapSwing` (going back from the last value to the first is a swing) adds a swing to each play.
float FlashesPerSecond(const std::vector<Step>& steps, const vantrel::LoopData& loop, bool wrapSwing) {
  float seconds = 0.0f;
  int swings = 0;
  for (const Step& s : steps) {
    seconds += s.seconds;
    swings += s.swing ? 1 : 0;
  }
  if (loop.m_loopCount != 0 && loop.m_loopType == vantrel::Loop::Restart && wrapSwing) ++swings;
  const float plays = loop.m_loopCount < 0 ? INFINITY : static_cast<float>(loop.m_loopCount + 1);
  const float flashesPerPlay = static_cast<float>(swings) / 2.0f;
  if (flashesPerPlay <= 0.0f || flashesPerPlay * plays <= kMaxFlashesPerSecond) return 0.0f;
  return seconds > 0.0f ? flashesPerPlay / seconds : INFINITY;
}

engine::Color StartColor(const engine::Node& node) {
  for (const auto& b : node.behaviours())
    if (auto* g = dynamic_cast<const engine::Graphic*>(b.get())) return g->color;
  return {};
}

std::string Rate(float perSecond) {
  char buffer[48];
  if (std::isinf(perSecond))
    std::snprintf(buffer, sizeof buffer, "at once");
  else
    std::snprintf(buffer, sizeof buffer, "%.1f times a second", static_cast<double>(perSecond));
  return buffer;
}

void CheckNode(const engine::Node& node, std::vector<std::string>& out) {
  for (const auto& b : node.behaviours()) {
    float rate = 0.0f;
    std::string what;
    if (auto* fade = dynamic_cast<const vantrel::TweenFade*>(b.get())) {
      const engine::Node* target = fade->m_tweenData.m_otherTarget.get();
      float alpha = StartColor(target ? *target : node).a;
      const float first = alpha;
      std::vector<Step> steps;
      for (const vantrel::FadeData& d : fade->m_fadeData) {
        const float to = d.m_tween.m_tweenType == vantrel::TweenType::By ? alpha + d.m_alpha : d.m_alpha;
        steps.push_back({Quickest(d.m_tween), std::fabs(to - alpha) >= kFlashSwing});
        alpha = to;
      }
      rate = FlashesPerSecond(steps, fade->m_loopData, std::fabs(alpha - first) >= kFlashSwing);
      what = "fade \"" + fade->TweenId() + "\"";
    } else if (auto* colour = dynamic_cast<const vantrel::TweenColor*>(b.get())) {
      const engine::Node* target = colour->m_tweenData.m_otherTarget.get();
      engine::Color c = StartColor(target ? *target : node);
      const engine::Color first = c;
      auto swing = [](const engine::Color& a, const engine::Color& z) {
        return std::fabs(a.a - z.a) >= kFlashSwing || std::fabs(Luminance(a) - Luminance(z)) >= kFlashSwing;
      };
      std::vector<Step> steps;
      for (const vantrel::ColorData& d : colour->m_colorData) {
        steps.push_back({Quickest(d.m_tween), swing(c, d.m_color)});
        c = d.m_color;
      }
      rate = FlashesPerSecond(steps, colour->m_loopData, swing(c, first));
      what = "colour tween \"" + colour->TweenId() + "\"";
    } else if (auto* particles = dynamic_cast<const vantrel::pretend::PtdParticleController*>(b.get())) {
      if (!particles->IsLoop()) continue;  // each particle shows once: one flash in each place
      for (const vantrel::pretend::PtdParticle* p : particles->GetParticles()) {
        auto* twinkle = dynamic_cast<const vantrel::pretend::PtdTwinkle*>(p);
        if (!twinkle || twinkle->Speed() == 0.0f) continue;
        // Up to full brightness and back down by a fixed step each frame (60 a second), then hidden
        // for the show delay (hundredths of a second) before it twinkles again.
        const float seconds =
            2.0f / std::fabs(twinkle->Speed()) / 60.0f +
            static_cast<float>(std::min(p->ShowDelayRange().min, p->ShowDelayRange().max)) / 100.0f;
        rate = std::max(rate, 1.0f / seconds);
      }
      what = "twinkling particles";
    }
    if (rate > kMaxFlashesPerSecond)
      out.push_back(node.Path() + ": " + what + " flashes " + Rate(rate) + ", more than " +
                    std::to_string(static_cast<int>(kMaxFlashesPerSecond)));
  }
  for (const auto& child : node.children()) CheckNode(*child, out);
}

}  // namespace

std::vector<std::string> FlashProblems(const engine::Node& root) {
  std::vector<std::string> out;
  CheckNode(root, out);
  return out;
}

}  // namespace quenfold
