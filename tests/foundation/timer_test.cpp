/*
 * Checks a count-up timer that is advanced by frame times and reports whether it is still running.
 * A TimerData record holds elapsed time, limit and multiplier, and a Timer works on its own copy
 * of it. UpdateTimer moves the elapsed time forward without stopping at the limit, whereas AddTime
 * moves it back and clamps it. The parameterised suites cover these two, and the plain tests cover
 * construction, copying and the derived values.
 */
#include "foundation/timer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using vantrel::Timer;
using vantrel::TimerData;

struct AdvanceCase {
  // Becomes part of the test name, so it must be unique and made of letters, digits or
  // underscores, without spaces.
  const char* label;
  TimerData start;
  std::vector<float> steps;
  // Needs as many entries as steps, since the whole vectors are compared.
  std::vector<bool> running;  // UpdateTimer's answer after each step
  float cur;                  // Cur after the last step
};

class TimerAdvanceTest : public ::testing::TestWithParam<AdvanceCase> {};

TEST_P(TimerAdvanceTest, AnswersWhetherItIsStillRunning) {
  const AdvanceCase& c = GetParam();
  Timer timer(c.start);
  std::vector<bool> running;
  for (float dt : c.steps) running.push_back(timer.UpdateTimer(dt));
  EXPECT_EQ(running, c.running);
  EXPECT_FLOAT_EQ(timer.GetCurrentTime(), c.cur);
}

// Steps of 0.5 add up to 1.0 without rounding, so the first case really lands on Max. With
// multiplier 2, a step of 0.4 gives 0.8 of 1.0 and still runs, and 0.2 more gives 1.2 and runs
// out.
INSTANTIATE_TEST_SUITE_P(
    Timer, TimerAdvanceTest,
    ::testing::Values(
        // Landing exactly on Max still runs; any further advance runs out, and counting goes on.
        AdvanceCase{"InclusiveAtMax",
                    TimerData(1.0f),
                    {0.5f, 0.5f, 0.001f, 1.0f},
                    {true, true, false, false},
                    2.001f},
        AdvanceCase{"ZeroDurationRunsOutOnFirstPositiveAdvance",
                    TimerData(0.0f),
                    {0.0f, 0.01f},
                    {true, false},
                    0.01f},
        AdvanceCase{"MultiplierScalesEveryAdvance", TimerData(1.0f, 2.0f), {0.4f, 0.2f}, {true, false}, 1.2f},
        AdvanceCase{
            "NegativeMultiplierNeverRunsOut", TimerData(1.0f, -1.0f), {5.0f, 5.0f}, {true, true}, -10.0f},
        AdvanceCase{"ZeroMultiplierStandsStill", TimerData(1.0f, 0.0f), {100.0f}, {true}, 0.0f}),
    [](const ::testing::TestParamInfo<AdvanceCase>& info) { return std::string(info.param.label); });

TEST(Timer, ConstructorsSetMaxAndStartAtZeroInRealTime) {
  const Timer fromFloat(2.5f);
  // The integer and double forms are tried separately, as a literal of either type has to pick a
  // constructor without ambiguity.
  const Timer fromInt(3);
  const Timer fromDouble(1.5);
  EXPECT_FLOAT_EQ(fromFloat.Data().Max, 2.5f);
  EXPECT_FLOAT_EQ(fromInt.Data().Max, 3.0f);
  EXPECT_FLOAT_EQ(fromDouble.Data().Max, 1.5f);
  for (const Timer* t : {&fromFloat, &fromInt, &fromDouble}) {
    EXPECT_FLOAT_EQ(t->GetCurrentTime(), 0.0f);
    EXPECT_FLOAT_EQ(t->Data().Multiplier, 1.0f);
  }
  const TimerData withMultiplier(4.0f, 0.5f);
  EXPECT_FLOAT_EQ(withMultiplier.Cur, 0.0f);
  EXPECT_FLOAT_EQ(withMultiplier.Multiplier, 0.5f);
}

TEST(Timer, ATimerFromAHalfRunRecordContinuesFromItAndLeavesItAlone) {
  TimerData record(2.0f, 1.0f);
  record.Cur = 1.0f;
  const TimerData copy(record);
  EXPECT_FLOAT_EQ(copy.Cur, 1.0f);

  Timer timer(record);
  EXPECT_TRUE(timer.UpdateTimer(0.5f));
  EXPECT_FLOAT_EQ(timer.GetCurrentTime(), 1.5f);
  // 1.5 + 0.75 = 2.25 passes the limit of 2.
  EXPECT_FALSE(timer.UpdateTimer(0.75f));
  EXPECT_FLOAT_EQ(record.Cur, 1.0f);  // the record it was copied from
  // Two timers made from one record never share it.
  Timer other(record);
  EXPECT_FLOAT_EQ(other.GetCurrentTime(), 1.0f);
}

// The time in add is taken off the elapsed time, so a positive value makes the timer last longer:
// 3 - 1 = 2.
struct AddTimeCase {
  float max;
  float cur;
  float add;
  float expected;
};

class TimerAddTimeTest : public ::testing::TestWithParam<AddTimeCase> {};

TEST_P(TimerAddTimeTest, ClampsBetweenZeroAndMax) {
  const AddTimeCase& c = GetParam();
  TimerData data(c.max);
  data.Cur = c.cur;
  Timer timer(data);
  timer.AddTime(c.add);
  EXPECT_FLOAT_EQ(timer.GetCurrentTime(), c.expected);
}

// With a Max of -1 the two bounds cross, and the order of the checks decides. 0.5 - 2 = -1.5 is
// below 0 and gives 0, while 0.5 is not below 0 but above Max and gives -1.
INSTANTIATE_TEST_SUITE_P(Timer, TimerAddTimeTest,
                         ::testing::Values(AddTimeCase{10.0f, 2.0f, 5.0f, 0.0f},   // not -3
                                           AddTimeCase{4.0f, 1.0f, -10.0f, 4.0f},  // not 11
                                           AddTimeCase{4.0f, 3.0f, 1.0f, 2.0f},
                                           AddTimeCase{4.0f, 6.0f, 1.0f, 4.0f},     // overrun: back to Max
                                           AddTimeCase{-1.0f, 0.5f, 0.0f, -1.0f},   // above a negative Max
                                           AddTimeCase{-1.0f, 0.5f, 2.0f, 0.0f}));  // the lower bound first

TEST(Timer, TimeLeftAndFractionFollowTheElapsedTime) {
  Timer timer(4.0f);
  timer.UpdateTimer(1.0f);
  EXPECT_FLOAT_EQ(timer.GetDeltaTime(), 3.0f);
  EXPECT_FLOAT_EQ(timer.GetPercentage(), 0.25f);
  timer.UpdateTimer(5.0f);
  // Neither value is clamped after the limit: with 6 of 4 elapsed, the time left is 4 - 6 = -2 and
  // the fraction 6 / 4 = 1.5.
  EXPECT_FLOAT_EQ(timer.GetDeltaTime(), -2.0f);
  EXPECT_FLOAT_EQ(timer.GetPercentage(), 1.5f);

  timer.Reset();
  EXPECT_FLOAT_EQ(timer.GetCurrentTime(), 0.0f);
  EXPECT_TRUE(timer.UpdateTimer(4.0f));
  // Reset keeps Max, so after landing on 4.0 the smallest further step runs out again.
  EXPECT_FALSE(timer.UpdateTimer(0.001f));

  Timer instant(0.0f);
  // The fraction divides by Max without a guard: 0 / 0 is NaN here, and 1 / 0 is infinite after
  // the update. A caller that shows a fraction has to expect both for a zero duration.
  EXPECT_TRUE(std::isnan(instant.GetPercentage()));
  instant.UpdateTimer(1.0f);
  EXPECT_TRUE(std::isinf(instant.GetPercentage()));
}

}  // namespace
