// The flashing check reads tween settings as they play: a large swing there and back is a flash, a
// small one is not, yoyo loops swing back on every other play and restarted ones jump back, and only a rate
// above three a second, kept up for more than three flashes, is an offence.

#include "flash_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/ui_elements.h"
#include "engine/world.h"
#include "tween/tween_behaviours.h"

namespace quenfold {
namespace {

using vantrel::FadeData;
using vantrel::Loop;
using vantrel::LoopData;

struct FadeCase {
  const char* what;
  std::vector<float> alphas;  // the steps' targets, from a fully opaque picture
  float stepSeconds;
  LoopData loop;
  bool flashes;
};

TEST(FlashCheck, FadesFlashOnlyWhenLargeSwingsRepeatFasterThanThreeASecond) {
  const FadeCase cases[] = {
      {"a yoyo blink, 0.1 s each way, for ever", {0.0f}, 0.1f, LoopData(-1, Loop::Yoyo), true},
      {"the same blink, 0.2 s each way (2.5 a second)", {0.0f}, 0.2f, LoopData(-1, Loop::Yoyo), false},
      {"a quick blink out and back once, then still", {0.0f}, 0.1f, LoopData(1, Loop::Yoyo), false},
      {"a quick blink out and back five times", {0.0f}, 0.1f, LoopData(9, Loop::Yoyo), true},
      {"a quick shimmer of a fifth of the opacity", {0.8f}, 0.05f, LoopData(-1, Loop::Yoyo), false},
      {"out and in, restarted every 0.3 s", {0.0f, 1.0f}, 0.15f, LoopData(-1, Loop::Restart), true},
      {"out, restarted (jumps back) every 0.25 s", {0.0f}, 0.25f, LoopData(-1, Loop::Restart), true},
      {"out, restarted every 0.4 s", {0.0f}, 0.4f, LoopData(-1, Loop::Restart), false},
      {"a single quick fade out", {0.0f}, 0.05f, LoopData(0, Loop::Restart), false},
  };
  for (const FadeCase& c : cases) {
    SCOPED_TRACE(c.what);
    engine::World world;
    engine::Node* node = world.CreateRoot("Lamp");
    node->AddBehaviour<engine::Image>();
    auto* fade = node->AddBehaviour<vantrel::TweenFade>();
    fade->m_tweenData.m_id = "tw_blink";
    fade->m_loopData = c.loop;
    for (const float a : c.alphas)
      fade->m_fadeData.push_back(FadeData(a, c.stepSeconds, vantrel::Easing::Linear, 0.0f));
    const std::vector<std::string> problems = FlashProblems(*node);
    EXPECT_EQ(problems.size(), c.flashes ? 1u : 0u);
    if (!problems.empty())
      EXPECT_NE(problems[0].find("Lamp: fade \"tw_blink\""), std::string::npos) << problems[0];
  }
}

TEST(FlashCheck, ColourTweensFlashOnBrightnessNotOnHue) {
  struct Case {
    const char* what;
    engine::Color to;
    bool flashes;
  };
  const Case cases[] = {
      {"white to black", {0.0f, 0.0f, 0.0f, 1.0f}, true},
      {"white to clear", {1.0f, 1.0f, 1.0f, 0.0f}, true},
      {"white to a pale yellow", {1.0f, 1.0f, 0.6f, 1.0f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::World world;
    engine::Node* root = world.CreateRoot("Scene");
    engine::Node* lamp = root->AddChild("Lamp");  // found below the root
    lamp->AddBehaviour<engine::Image>();
    auto* colour = lamp->AddBehaviour<vantrel::TweenColor>();
    colour->m_loopData = LoopData(-1, Loop::Yoyo);
    colour->m_colorData.push_back(vantrel::ColorData(c.to, vantrel::TweenData(vantrel::TimeData(0.1f))));
    EXPECT_EQ(FlashProblems(*root).size(), c.flashes ? 1u : 0u);
  }
}

}  // namespace
}  // namespace quenfold
