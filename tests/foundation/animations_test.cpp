/*
 * Tests a sprite animation player that writes the current frame into an Image. Each test picks an
 * animation with SetAnim and then feeds time through Play, which advances a frame once the elapsed
 * time exceeds the frame time. The tests share the fixture's image and animation list, and read
 * the result from the image's sprite and size.
 */
#include "foundation/animations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui_elements.h"
#include "engine/world.h"

namespace vantrel {
namespace {

class CAnimationsTest : public testing::Test {
 protected:
  void SetUp() override {
    image = world.CreateRoot("Bird")->AddBehaviour<engine::Image>();
    image->rect().sizeDelta = {300, 20};
    // Each entry holds an id, its frames and a size limit, where 0 means no limit.
    anims = {{"walk", {"w0", "w1", "w2"}, 0.0f}, {"run", {"r0", "r1"}, 0.0f}, {"jump", {"j0"}, 50.0f}};
  }
  // Plays `count` frames of dt and returns the sprite shown after each.
  std::vector<std::string> PlayFrames(CAnimations& a, float dt, int count) {
    std::vector<std::string> shown;
    for (int i = 0; i < count; ++i) {
      // The sprite is read after Play, so a call that advances records the new frame, not the one
      // it left.
      a.Play(dt);
      shown.push_back(image->sprite);
    }
    return shown;
  }
  using Frames = std::vector<std::string>;
  engine::World world;
  engine::Image* image = nullptr;
  std::vector<AnimData> anims;
};

TEST_F(CAnimationsTest, NothingPlaysWithoutACurrentAnimation) {
  CAnimations a(anims, image, 0.1f);
  a.Play(1.0f);
  EXPECT_EQ(image->sprite, "");
  // With nothing set before, an unknown id leaves the current animation null, and Play then leaves
  // the sprite alone.
  a.SetAnim("nope");
  a.Play(1.0f);
  EXPECT_EQ(a.m_curAnim, nullptr);
  EXPECT_EQ(image->sprite, "");
}

// Reaching the frame time is not enough: the second call brings the elapsed time to 0.1 and still
// shows w0.
TEST_F(CAnimationsTest, FramesAdvanceOnceTheFrameTimeIsExceededAndWrap) {
  CAnimations a(anims, image, 0.1f);
  a.SetAnim("walk");
  // 0.05 a frame: the elapsed time exceeds 0.1 on every third call (0.15), then starts again from 0.
  EXPECT_EQ(PlayFrames(a, 0.05f, 9), (Frames{"w0", "w0", "w1", "w1", "w1", "w2", "w2", "w2", "w0"}));
  EXPECT_EQ(image->rect().Width(), 300.0f);  // no size limit on this animation
}

TEST_F(CAnimationsTest, UnknownIdKeepsTheCurrentAnimationRunning) {
  CAnimations a(anims, image, 0.1f);
  a.SetAnim("walk");
  PlayFrames(a, 0.15f, 2);  // w0 -> w1 -> w2 after two advances
  EXPECT_EQ(image->sprite, "w2");
  a.SetAnim("swim");
  EXPECT_EQ(a.m_curAnim, &a.m_anims.at("walk"));
  // The frame index carries on from w2 and wraps to w0. A restart would have shown w1 first.
  EXPECT_EQ(PlayFrames(a, 0.15f, 2), (Frames{"w0", "w1"}));
}

TEST_F(CAnimationsTest, SetAnimRestartsFramesButKeepsTheElapsedTime) {
  CAnimations a(anims, image, 0.1f);
  a.SetAnim("walk");
  a.Play(0.08f);
  a.SetAnim("run");
  EXPECT_EQ(a.m_curIdx, 0);
  // The first Play after the switch already advances, so r0 is never shown.
  EXPECT_EQ(PlayFrames(a, 0.03f, 1), (Frames{"r1"}));  // 0.08 + 0.03 passes 0.1 at once
}

TEST_F(CAnimationsTest, SetDurationRestartsTimerAndFrames) {
  CAnimations a(anims, image, 0.1f);
  a.SetAnim("walk");
  a.Play(0.08f);
  a.SetDuration(0.5f);
  EXPECT_EQ(a.Duration(), 0.5f);
  EXPECT_EQ(a.m_curIdx, 0);
  // 0.3 stays below the new 0.5 frame time, and 0.6 passes it.
  EXPECT_EQ(PlayFrames(a, 0.3f, 2), (Frames{"w0", "w1"}));
}

TEST_F(CAnimationsTest, MaxSizeLimitsEachShownFrame) {
  CAnimations a(anims, image, 0.1f);
  a.SetAnim("jump");
  a.Play(0.01f);
  EXPECT_EQ(image->sprite, "j0");
  // The natural size (100 x 100 when no sprite file is readable) limited to 50.
  EXPECT_NEAR(image->rect().Width(), 50.0f, 1e-4f);
  EXPECT_NEAR(image->rect().Height(), 50.0f, 1e-4f);
}

TEST_F(CAnimationsTest, RepeatedIdsKeepTheFirst) {
  anims.push_back({"walk", {"other"}, 0.0f});
  // The capture must exist before the player is built, because the constructor logs the warning.
  engine::LogCapture log;
  CAnimations a(anims, image, 0.1f);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "'walk'"));
  a.SetAnim("walk");
  a.Play(0.01f);
  EXPECT_EQ(image->sprite, "w0");
}

}  // namespace
}  // namespace vantrel
