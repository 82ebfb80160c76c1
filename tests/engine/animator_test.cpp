/*
 * Checks the animator's state machine by advancing a world in chosen time steps and reading back
 * state, normalized time and transition flag. MakeAnimator builds the shared tables, Add moves the
 * animator into the fixture's world, and Step drives it. The animator enters its first state and
 * checks its tables when it is added, so tests that alter the tables do so before Add. Log
 * captures count the warnings for names and types that do not fit.
 */
#include "engine/animator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/log.h"
#include "engine/node.h"
#include "engine/world.h"

namespace {

using engine::Animator;
using engine::AnimParamType;
using engine::LogCapture;
using engine::LogLevel;

// An animator with idle (looping), pop (one second, back to idle), sleep (half a second, stays), a
// trigger "pop", a bool "tired" and a float "speed".
std::unique_ptr<Animator> MakeAnimator() {
  auto a = std::make_unique<Animator>();
  // Each row is name, tag, length in seconds, looping and next state. Order matters: the first row
  // is the starting state, and tests change rows 1 and 2 by index.
  a->m_states = {
      {"Idle", "idle", 2.0f, true, ""},
      {"Pop", "pop", 1.0f, false, "Idle"},
      {"Sleep", "sleep", 0.5f, false, ""},
  };
  a->m_parameters = {
      {"pop", AnimParamType::Trigger, 0.0f},
      {"tired", AnimParamType::Bool, 0.0f},
      {"speed", AnimParamType::Float, 1.0f},
      {"count", AnimParamType::Int, 0.0f},
  };
  // Parameter, target state and transition seconds. When several could fire, the earlier row wins.
  a->m_transitions = {
      {"pop", "Pop", 0.25f},
      {"tired", "Sleep", 0.0f},
  };
  return a;
}

class AnimatorTest : public ::testing::Test {
 protected:
  // The node takes ownership; the returned pointer is for looking at the animator while the world
  // lives.
  Animator* Add(std::unique_ptr<Animator> a) {
    return static_cast<Animator*>(m_world.CreateRoot("Anim")->AddBehaviour(std::move(a)));
  }
  void Step(float dt, int times = 1) {
    for (int i = 0; i < times; ++i) m_world.Update(dt);
  }
  engine::World m_world;
};

std::string StateName(const Animator& a) {
  return a.CurrentState() ? a.CurrentState()->name : "<none>";
}

// What HasFinishedPlayingAnim asks: the tag, normalized time at least 1, not in a transition.
bool Finished(const Animator& a, const std::string& tag) {
  // A looping state does not pass this test, because its normalized time wraps back below 1.
  return a.CurrentStateHasTag(tag) && a.NormalizedTime() >= 1.0f && !a.IsInTransition();
}

TEST_F(AnimatorTest, EntersTheFirstStateOnAwake) {
  auto owned = MakeAnimator();
  // Kept because `owned` is emptied by the move; before being added, the animator has no state.
  Animator* raw = owned.get();
  EXPECT_EQ(raw->CurrentState(), nullptr);
  Animator* a = Add(std::move(owned));
  EXPECT_EQ(StateName(*a), "Idle");
  EXPECT_TRUE(a->CurrentStateHasTag("idle"));
  EXPECT_FALSE(a->CurrentStateHasTag("pop"));
  EXPECT_FLOAT_EQ(a->NormalizedTime(), 0.0f);
  EXPECT_FALSE(a->IsInTransition());
}

TEST_F(AnimatorTest, LoopingStateWraps) {
  Animator* a = Add(MakeAnimator());
  Step(0.5f, 3);  // 1.5 s of a 2 s loop
  EXPECT_NEAR(a->NormalizedTime(), 0.75f, 1e-5);
  Step(0.5f, 2);  // 2.5 s: a quarter into the second round
  EXPECT_NEAR(a->NormalizedTime(), 0.25f, 1e-5);
  EXPECT_FALSE(Finished(*a, "idle"));
}

TEST_F(AnimatorTest, NonLoopingStateStopsAtTheEnd) {
  Animator* a = Add(MakeAnimator());
  a->Play("Sleep");
  EXPECT_EQ(StateName(*a), "Sleep");
  Step(0.2f);
  // 0.2 s of a 0.5 s state is 0.4.
  EXPECT_NEAR(a->NormalizedTime(), 0.4f, 1e-5);
  EXPECT_FALSE(Finished(*a, "sleep"));
  // 1.2 s in total, far past the end: the time holds at 1 instead of reaching 2.4, and with no
  // next state Sleep stays current.
  Step(0.2f, 5);
  EXPECT_FLOAT_EQ(a->NormalizedTime(), 1.0f);
  EXPECT_TRUE(Finished(*a, "sleep"));
  EXPECT_FALSE(Finished(*a, "idle"));
}

TEST_F(AnimatorTest, TriggerTransitionTakesItsDurationAndIsConsumed) {
  Animator* a = Add(MakeAnimator());
  Step(0.1f);
  a->SetTrigger("pop");
  // The update that takes the trigger enters Pop at time 0; its own 0.1 s is not credited to the
  // new state.
  Step(0.1f);
  EXPECT_EQ(StateName(*a), "Pop");
  EXPECT_FLOAT_EQ(a->NormalizedTime(), 0.0f);
  EXPECT_TRUE(a->IsInTransition());
  Step(0.1f, 2);  // 0.2 of the 0.25 s transition
  EXPECT_TRUE(a->IsInTransition());
  // 0.3 s since entry is past the 0.25 s transition, while Pop itself is still under its one
  // second.
  Step(0.1f);
  EXPECT_FALSE(a->IsInTransition());
  // The trigger was used up: Pop runs on instead of restarting every frame.
  EXPECT_NEAR(a->NormalizedTime(), 0.3f, 1e-5);
  EXPECT_FALSE(Finished(*a, "pop"));
}

TEST_F(AnimatorTest, FinishedStateContinuesToItsNextState) {
  Animator* a = Add(MakeAnimator());
  a->Play("Pop");
  // Quarter seconds add up exactly in floating point, so the fourth step lands on 1.0 with no
  // rounding doubt.
  Step(0.25f, 3);
  EXPECT_EQ(StateName(*a), "Pop");
  Step(0.25f);  // one second: Pop is over and Idle begins
  EXPECT_EQ(StateName(*a), "Idle");
  EXPECT_FLOAT_EQ(a->NormalizedTime(), 0.0f);
}

TEST_F(AnimatorTest, BoolTransitionFiresWhenTheBoolBecomesTrue) {
  Animator* a = Add(MakeAnimator());
  a->SetBool("tired", true);
  Step(0.1f);
  EXPECT_EQ(StateName(*a), "Sleep");
  Step(0.1f, 2);
  // Sleep was entered at 0 by the first step, so two more give 0.2 / 0.5 = 0.4.
  EXPECT_NEAR(a->NormalizedTime(), 0.4f, 1e-5);  // staying true does not re-enter
  a->SetBool("tired", true);
  Step(0.1f);
  EXPECT_NEAR(a->NormalizedTime(), 0.6f, 1e-5);  // nor does setting it true again
  a->Play("Idle");
  // Dropping and raising the bool with no update in between still fires, so the change is noticed
  // when it is set, not by comparing values between updates.
  a->SetBool("tired", false);
  a->SetBool("tired", true);
  Step(0.1f);
  EXPECT_EQ(StateName(*a), "Sleep");
  EXPECT_FLOAT_EQ(a->NormalizedTime(), 0.0f);
}

TEST_F(AnimatorTest, OneTransitionPerUpdateInAuthoredOrder) {
  Animator* a = Add(MakeAnimator());
  // Set in the reverse of the table's order, so that Pop coming first shows the table decides and
  // not the order of calls.
  a->SetBool("tired", true);
  a->SetTrigger("pop");
  Step(0.1f);
  EXPECT_EQ(StateName(*a), "Pop");  // listed first
  // Pop's 0.25 s transition is still running here, and it does not hold back the next one.
  Step(0.1f);
  EXPECT_EQ(StateName(*a), "Sleep");  // the bool's change was kept for the next update
}

TEST_F(AnimatorTest, PlayEntersAtOnceAndEndsATransition) {
  Animator* a = Add(MakeAnimator());
  a->SetTrigger("pop");
  Step(0.1f);
  ASSERT_TRUE(a->IsInTransition());
  a->Play("Sleep");
  EXPECT_EQ(StateName(*a), "Sleep");
  EXPECT_FALSE(a->IsInTransition());
  LogCapture log;
  // A name no state has leaves the current state alone and warns.
  a->Play("Dance");
  EXPECT_EQ(StateName(*a), "Sleep");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Dance"));
}

TEST_F(AnimatorTest, ParametersAreTyped) {
  Animator* a = Add(MakeAnimator());
  struct Case {
    const char* name;
    AnimParamType type;
    bool has;
  };
  // A name matches with its exact case and its exact type: an Int does not pass as a Float, nor
  // "Speed" as "speed".
  const Case cases[] = {
      {"pop", AnimParamType::Trigger, true},  {"pop", AnimParamType::Bool, false},
      {"tired", AnimParamType::Bool, true},   {"speed", AnimParamType::Float, true},
      {"count", AnimParamType::Int, true},    {"count", AnimParamType::Float, false},
      {"Speed", AnimParamType::Float, false}, {"", AnimParamType::Float, false},
  };
  for (const Case& c : cases) EXPECT_EQ(a->HasParameterOfType(c.name, c.type), c.has) << c.name;

  EXPECT_FLOAT_EQ(a->GetFloat("speed"), 1.0f);
  a->SetFloat("speed", 2.5f);
  EXPECT_FLOAT_EQ(a->GetFloat("speed"), 2.5f);

  LogCapture log;
  a->SetFloat("count", 3.0f);  // wrong type: ignored
  a->SetInteger("speed", 7);   // wrong type: ignored
  a->SetTrigger("nothing");    // unknown
  EXPECT_FLOAT_EQ(a->GetFloat("speed"), 2.5f);
  // One warning for each of the three ignored calls; the correctly typed call after this adds
  // none.
  EXPECT_EQ(log.Count(LogLevel::Warning), 3u);
  a->SetInteger("count", 4);
  EXPECT_EQ(log.Count(LogLevel::Warning), 3u);
}

TEST_F(AnimatorTest, StateWithoutLengthFinishesAtOnce) {
  auto owned = MakeAnimator();
  // Row 2 is Sleep. Dividing elapsed time by a zero length has no usable result, so such a state
  // has to count as finished after one update.
  owned->m_states[2].length = 0.0f;
  Animator* a = Add(std::move(owned));
  a->Play("Sleep");
  Step(0.01f);
  EXPECT_TRUE(Finished(*a, "sleep"));
}

TEST_F(AnimatorTest, AuthoringMistakesAreLoggedOnAwake) {
  auto owned = MakeAnimator();
  owned->m_states[1].next = "Nowhere";
  owned->m_transitions.push_back({"speed", "Idle", 0.0f});  // a float cannot fire a transition
  owned->m_transitions.push_back({"pop", "Missing", 0.0f});
  // Capturing starts before Add because the tables are checked during it.
  LogCapture log;
  Animator* a = Add(std::move(owned));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Nowhere"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "speed"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Missing"));
  // The broken continuation is skipped: Pop ends and stays.
  a->Play("Pop");
  // 1.5 s is past Pop's one second; a valid next state would have replaced it by now.
  Step(0.5f, 3);
  EXPECT_TRUE(Finished(*a, "pop"));
}

TEST(AnimatorNoStates, IsInert) {
  engine::World world;
  Animator* a = world.CreateRoot("Empty")->AddBehaviour<Animator>();
  world.Update(0.1f);
  EXPECT_EQ(a->CurrentState(), nullptr);
  // Without a state even the empty tag does not match.
  EXPECT_FALSE(a->CurrentStateHasTag(""));
  EXPECT_FLOAT_EQ(a->NormalizedTime(), 0.0f);
}

TEST(AnimParamTypeNames, MatchTheContentValues) {
  // Called without a namespace; the compiler finds it through the argument's type.
  const auto entries = EnumEntriesOf(AnimParamType{});
  ASSERT_EQ(entries.size(), 4u);
  struct Want {
    const char* name;
    AnimParamType value;
  };
  const Want want[] = {{"Float", AnimParamType::Float},
                       {"Int", AnimParamType::Int},
                       {"Bool", AnimParamType::Bool},
                       {"Trigger", AnimParamType::Trigger}};
  // Compares position, name and number together, so reordering the entries fails too.
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(entries[i].name, want[i].name);
    EXPECT_EQ(entries[i].value, static_cast<int>(want[i].value));
  }
}

}  // namespace
