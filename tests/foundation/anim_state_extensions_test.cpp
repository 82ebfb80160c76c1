/*
 * Checks the animator queries against a small state machine driven in real update steps. The
 * fixture builds an Idle and a Jump state, and each test reads them through AnimStateExtensions.
 * The timing test depends on the order of its updates, since every step moves both the state's
 * time and the transition's.
 */
#include "foundation/anim_state_extensions.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/node.h"
#include "engine/world.h"

namespace vantrel {
namespace {

using engine::Animator;
using engine::AnimParamType;

class AnimStateTest : public testing::Test {
 protected:
  void SetUp() override {
    auto a = std::make_unique<Animator>();
    a->m_states = {{"Idle", "idle", 1.0f, true, ""}, {"Jump", "jump", 0.5f, false, ""}};
    a->m_parameters = {{"jump", AnimParamType::Trigger, 0.0f}, {"speed", AnimParamType::Float, 0.0f}};
    a->m_transitions = {{"jump", "Jump", 0.2f}};
    // Ownership moves into the node, so the fixture keeps only a borrowed pointer for the tests to
    // use.
    animator = static_cast<Animator*>(world.CreateRoot("Bird")->AddBehaviour(std::move(a)));
  }
  engine::World world;
  Animator* animator = nullptr;
};

TEST_F(AnimStateTest, ParameterNeedsNameAndType) {
  EXPECT_TRUE(AnimStateExtensions::HasParameterOfType(*animator, "jump", AnimParamType::Trigger));
  EXPECT_FALSE(AnimStateExtensions::HasParameterOfType(*animator, "jump", AnimParamType::Bool));
  // Names are matched by case: "Jump" is a state here, while the parameter is "jump".
  EXPECT_FALSE(AnimStateExtensions::HasParameterOfType(*animator, "Jump", AnimParamType::Trigger));
  EXPECT_TRUE(AnimStateExtensions::HasParameterOfType(*animator, "speed", AnimParamType::Float));
}

TEST_F(AnimStateTest, FinishedNeedsTheTagFullTimeAndNoTransition) {
  EXPECT_TRUE(AnimStateExtensions::IsPlayingTag(*animator, "idle"));
  animator->SetTrigger("jump");
  world.Update(0.01f);  // enters Jump with a 0.2 s transition
  EXPECT_TRUE(AnimStateExtensions::IsPlayingTag(*animator, "jump"));
  EXPECT_FALSE(AnimStateExtensions::HasFinishedPlayingAnim(*animator, "jump"));
  world.Update(0.1f);
  // The update that entered Jump adds nothing to its time: 0.2 s of the 0.5 s length gives 0.4.
  world.Update(0.1f);  // 0.2 s: the transition is over, normalized time 0.4
  EXPECT_FALSE(animator->IsInTransition());
  EXPECT_FALSE(AnimStateExtensions::HasFinishedPlayingAnim(*animator, "jump"));
  // 0.2 + 0.3 s fills the 0.5 s length.
  world.Update(0.3f);  // normalized time reaches 1
  EXPECT_TRUE(AnimStateExtensions::HasFinishedPlayingAnim(*animator, "jump"));
  EXPECT_FALSE(AnimStateExtensions::HasFinishedPlayingAnim(*animator, "idle"));

  // Played through but still blending in from a transition: not finished yet.
  animator->m_states[1].length = 0.1f;
  animator->SetTrigger("jump");
  world.Update(0.01f);  // re-enters Jump, 0.2 s transition
  // 0.15 s is past the shortened 0.1 s length but short of the 0.2 s transition, so only the
  // transition holds back the finished result.
  world.Update(0.15f);  // normalized time 1, transition 0.05 s left
  EXPECT_TRUE(animator->IsInTransition());
  EXPECT_GE(animator->NormalizedTime(), 1.0f);
  EXPECT_FALSE(AnimStateExtensions::HasFinishedPlayingAnim(*animator, "jump"));
}

}  // namespace
}  // namespace vantrel
