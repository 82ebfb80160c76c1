/*
 * Checks scalar helpers, angle and time formatting, nearest-value lookup and random drawing
 * against fixed expectations. The deterministic cases compare tables of inputs with known results,
 * with NaN, infinities, ties and range ends among them. The random tests come in two kinds: some
 * seed a generator directly or through ScopedRandomSeed and compare exact sequences, others draw
 * from fresh seeds and check only properties that hold for any sequence, or fail with negligible
 * chance. ScopedRandomSeed affects the generators made while it is alive, so its tests depend on
 * where the scope opens and closes.
 */
#include "foundation/math_extensions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "engine/log.h"
#include "foundation/random_seed_scope.h"

namespace vantrel {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
// The smallest positive float. Multiples such as 7 * kDenorm are exact, so the cases on both sides
// of the floor are not blurred by rounding.
constexpr float kDenorm = std::numeric_limits<float>::denorm_min();

struct ApproxCase {
  float a;
  float b;
  bool equal;
};

TEST(MathExtensions, ApproximatelyUsesRelativeToleranceWithADenormalFloor) {
  const ApproxCase cases[] = {
      {1.0f, 1.0f, true},
      {1.0f, 1.0000005f, true},     // 5e-7 below the 1e-6 relative tolerance
      {1.0f, 1.000002f, false},     // 2e-6 above it
      {1000.0f, 1000.0009f, true},  // tolerance grows with the magnitude: 1e-3 here
      {1000.0f, 1000.002f, false},
      {-1.0f, -1.0000005f, true},
      {0.0f, 0.0f, true},          // |0 - 0| = 0 < 8 * denorm_min
      {0.0f, 7 * kDenorm, true},   // inside the floor
      {0.0f, 8 * kDenorm, false},  // the floor is exclusive
      {0.0f, 1e-30f, false},
      {1e-30f, 1.0000005e-30f, true},  // relative rule applies to tiny normals too
      {kNaN, kNaN, false},
      {kNaN, 1.0f, false},
      {kInf, kInf, false},  // inf - inf is NaN, which is never below anything
  };
  for (const ApproxCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
    EXPECT_EQ(MathExtensions::Approximately(c.a, c.b), c.equal);
    // Swapping the arguments must not change the answer, so the tolerance cannot depend on one
    // side alone.
    EXPECT_EQ(MathExtensions::Approximately(c.b, c.a), c.equal);
  }
}

struct ClampCase {
  float val;
  float lower;
  float upper;
  float expected;
};

// NaN fails both ordered comparisons, so an ordinary clamp could pass it through. EXPECT_EQ
// catches that, because a NaN result equals nothing, not even another NaN.
TEST(MathExtensions, ClampSendsNaNToTheLowerBound) {
  const ClampCase cases[] = {
      {0.5f, 0.0f, 1.0f, 0.5f},   {-1.0f, 0.0f, 1.0f, 0.0f},      {2.0f, 0.0f, 1.0f, 1.0f},
      {0.0f, 0.0f, 1.0f, 0.0f},   {1.0f, 0.0f, 1.0f, 1.0f},       {kNaN, 0.0f, 1.0f, 0.0f},
      {kNaN, -5.0f, 5.0f, -5.0f}, {kInf, 0.0f, 1000.0f, 1000.0f}, {-kInf, 0.0f, 1000.0f, 0.0f},
  };
  for (const ClampCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "clamp(" << c.val << ", " << c.lower << ", " << c.upper << ")");
    EXPECT_EQ(MathExtensions::Clamp(c.val, c.lower, c.upper), c.expected);
  }
  EXPECT_EQ(MathExtensions::Clamp(7, 0, 5), 5);
  EXPECT_EQ(MathExtensions::Clamp(-3, 0, 5), 0);
  // Clamp works on any ordered type. "m" sorts after the upper bound "k", so the bound comes back.
  EXPECT_EQ(MathExtensions::Clamp(std::string("m"), std::string("a"), std::string("k")), "k");
}

TEST(MathExtensions, RoundHalfEvenAndTwoDecimals) {
  const std::pair<double, double> whole[] = {{0.5, 0.0},   {1.5, 2.0},   {2.5, 2.0},   {3.5, 4.0},
                                             {-0.5, -0.0}, {-1.5, -2.0}, {-2.5, -2.0}, {2.4, 2.0},
                                             {2.6, 3.0},   {-2.6, -3.0}};
  for (auto [value, expected] : whole) {
    SCOPED_TRACE(value);
    // EXPECT_EQ treats -0.0 and 0.0 as equal, so the -0.5 row does not pin the sign of zero.
    EXPECT_EQ(MathExtensions::RoundHalfEven(value), expected);
  }
  // 0.125 * 100 is exactly 12.5, which rounds to 12: halves go to even, not up.
  EXPECT_FLOAT_EQ(MathExtensions::Round(0.125f), 0.12f);
  // 37.5 lies between 37 and 38 and goes to the even 38, so this half goes up while the one in
  // 0.125 goes down.
  EXPECT_FLOAT_EQ(MathExtensions::Round(0.375f), 0.38f);
  EXPECT_FLOAT_EQ(MathExtensions::Round(1.23456f), 1.23f);
  EXPECT_FLOAT_EQ(MathExtensions::Round(-0.125f), -0.12f);
  EXPECT_FLOAT_EQ(MathExtensions::Round(99.999f), 100.0f);
}

TEST(MathExtensions, SmallIntegerHelpers) {
  // Both ends belong to the range: 3 and 5 are within [3, 5].
  EXPECT_TRUE(MathExtensions::IsWithin(3, 3, 5));
  EXPECT_TRUE(MathExtensions::IsWithin(5, 3, 5));
  EXPECT_FALSE(MathExtensions::IsWithin(6, 3, 5));
  EXPECT_FALSE(MathExtensions::IsWithin(2, 3, 5));
  EXPECT_EQ(MathExtensions::Flip(4), -4);
  EXPECT_EQ(MathExtensions::Flip(-4), 4);
}

TEST(MathExtensions, NearestPointPrefersTheEarliestOnTies) {
  const std::vector<float> floats{1.0f, 5.0f, 3.0f, 7.0f};
  EXPECT_EQ(MathExtensions::GetNearestPointf(4.0f, floats), 5.0f);  // 5 and 3 both 1 away: 5 comes first
  EXPECT_EQ(MathExtensions::GetNearestPointf(6.9f, floats), 7.0f);
  EXPECT_EQ(MathExtensions::GetNearestPointf(-10.0f, floats), 1.0f);
  const std::vector<int> ints{10, 20, 30};
  // 20 and 30 are both 5 away from 25, and the earlier one wins.
  EXPECT_EQ(MathExtensions::GetNearestPointi(25, ints), 20);
  EXPECT_EQ(MathExtensions::GetNearestPointi(26, ints), 30);
  // An empty list has no nearest value and answers 0, which a caller cannot tell from a real 0 in
  // the list.
  EXPECT_EQ(MathExtensions::GetNearestPointi(26, {}), 0);
}

TEST(MathExtensions, AnglesAreBroughtIntoOneTurn) {
  // The first two arguments are the x and y of a direction, and the third is an offset in degrees
  // added to its angle. The sum is then wrapped: 0 + -90 becomes 270.
  EXPECT_NEAR(MathExtensions::AngleBetween(1, 0, 0), 0.0f, 1e-4f);
  EXPECT_NEAR(MathExtensions::AngleBetween(0, 1, 0), 90.0f, 1e-4f);
  EXPECT_NEAR(MathExtensions::AngleBetween(0, -1, 0), 270.0f, 1e-4f);
  EXPECT_NEAR(MathExtensions::AngleBetween(-1, 0, 0), 180.0f, 1e-4f);
  EXPECT_NEAR(MathExtensions::AngleBetween(0, 1, 300), 30.0f, 1e-3f);  // 390 wraps
  EXPECT_NEAR(MathExtensions::AngleBetween(1, 0, -90), 270.0f, 1e-4f);

  EXPECT_EQ(MathExtensions::ClampAngle(-30, 0, 360), 330.0f);
  EXPECT_EQ(MathExtensions::ClampAngle(400, 0, 360), 40.0f);
  EXPECT_EQ(MathExtensions::ClampAngle(-30, 0, 300), 300.0f);  // one turn added, then clamped
  // 100 is already within one turn, so no turn is added and only the lower bound acts.
  EXPECT_EQ(MathExtensions::ClampAngle(100, 120, 200), 120.0f);
}

// Whole hours are dropped: 3725 s is 1 h 2 min 5 s and shows as "2:05". Minutes are not padded,
// seconds have two digits.
TEST(MathExtensions, SecToStringShowsMinutesWithinTheHour) {
  const std::pair<int, const char*> cases[] = {{0, "0:00"},    {5, "0:05"},    {59, "0:59"},
                                               {60, "1:00"},   {125, "2:05"},  {3599, "59:59"},
                                               {3600, "0:00"}, {3725, "2:05"}, {754, "12:34"}};
  for (auto [sec, text] : cases) {
    SCOPED_TRACE(sec);
    EXPECT_EQ(MathExtensions::SecToString(sec), text);
  }
}

TEST(Random, SameSeedSameSequenceAndHalfOpenRanges) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 16; ++i) {
    const auto va = a();
    EXPECT_EQ(va, b());
    // c is drawn on each pass, so the three generators stay in step. A single chance match between
    // seeds 42 and 43 does no harm, as one difference in 16 draws is enough.
    differs |= va != c();
  }
  EXPECT_TRUE(differs);

  Random r(7);
  std::set<int> seen;
  // The fixed seed makes this loop repeatable, and 2000 draws over four values are plenty to see
  // each of them.
  for (int i = 0; i < 2000; ++i) {
    const int v = r.Next(3, 7);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 7);
    seen.insert(v);
    const double d = r.NextDouble();
    ASSERT_GE(d, 0.0);
    ASSERT_LT(d, 1.0);
  }
  EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6}));
  EXPECT_EQ(r.Next(5, 5), 5);  // empty range
  // A reversed range is handled like an empty one and gives the lower bound.
  EXPECT_EQ(r.Next(5, 2), 5);
  EXPECT_EQ(r.Next(-3, -2), -3);
  // The width of this range is 2^32 - 1, which does not fit in an int, so the range arithmetic
  // must be done in a wider or unsigned type.
  const int wide = r.Next(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  EXPECT_LT(wide, std::numeric_limits<int>::max());
}

TEST(MathExtensions, GetRandomIsFreshlySeededEachTime) {
  // Two generators from fresh identifiers agree on their first 64-bit word with chance 2^-64.
  Random first = MathExtensions::GetRandom();
  Random second = MathExtensions::GetRandom();
  EXPECT_NE(first(), second());
}

TEST(MathExtensions, SeedScopeMakesDrawsPredictable) {
  std::vector<int> expected;
  {
    // The reference is seeded directly, outside any scope, so it neither counts as a made
    // generator nor uses up a seed.
    Random reference(1234);
    for (int i = 0; i < 20; ++i) expected.push_back(reference.Next(0, 10));
  }
  ScopedRandomSeed seed(1234);
  EXPECT_EQ(MathExtensions::GetRandomValue(0, 10, 20), expected);  // one generator for all the draws
  EXPECT_EQ(seed.GeneratorsMade(), 1);
  // The scope hands out consecutive seeds: 1234 went to the generator above, so 1235 is next.
  EXPECT_EQ(seed.PeekNextSeed(), 1235u);
  {
    ScopedRandomSeed inner(99);
    MathExtensions::GetRandom();
    EXPECT_EQ(inner.GeneratorsMade(), 1);
  }
  MathExtensions::GetRandom();
  // The two are the one behind GetRandomValue and the one just made. The generator made under the
  // inner scope counted there alone.
  EXPECT_EQ(seed.GeneratorsMade(), 2);  // the outer scope answers again
}

TEST(MathExtensions, RandomValuesStayInTheHalfOpenRange) {
  const std::vector<int> values = MathExtensions::GetRandomValue(-2, 2, 500);
  // This must be an ASSERT, since the lines below dereference the result of min_element, which is
  // undefined for an empty vector.
  ASSERT_EQ(values.size(), 500u);
  // The seed is fresh here, but with even draws the chance of 500 values missing one of four is
  // about 0.75^500, so the check is stable in practice.
  EXPECT_EQ(*std::min_element(values.begin(), values.end()), -2);
  EXPECT_EQ(*std::max_element(values.begin(), values.end()), 1);
  EXPECT_TRUE(MathExtensions::GetRandomValue(0, 5, 0).empty());
  EXPECT_TRUE(MathExtensions::GetRandomValue(0, 5, -3).empty());
}

TEST(MathExtensions, UniqueRandomValuesAreDistinctAndAvoidExceptions) {
  for (int round = 0; round < 20; ++round) {
    const std::vector<int> exception{2, 4};
    // [0, 8) without 2 and 4 leaves exactly six values, so asking for six forces the full set
    // whatever the order. One repeat or one excepted value would break the comparison.
    const std::vector<int> values = MathExtensions::GetUniqueRandomValue(0, 8, 6, exception);
    ASSERT_EQ(values.size(), 6u);
    EXPECT_EQ(std::set<int>(values.begin(), values.end()), (std::set<int>{0, 1, 3, 5, 6, 7}));
  }
  // The count is clamped to [0, max] before drawing.
  EXPECT_EQ(MathExtensions::GetUniqueRandomValueArr(0, 3, 10).size(), 3u);
  EXPECT_TRUE(MathExtensions::GetUniqueRandomValueArr(0, 3, -1).empty());
}

TEST(MathExtensions, UniqueRandomValuesNeverSpinOnAnImpossibleRequest) {
  // The capture has to exist before the call, or the warning would be missed.
  engine::LogCapture log;
  // max 10 lets the count stay 5, but only 3 values of [7, 10) exist.
  const std::vector<int> values = MathExtensions::GetUniqueRandomValue(7, 10, 5);
  EXPECT_EQ(std::set<int>(values.begin(), values.end()), (std::set<int>{7, 8, 9}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "GetUniqueRandomValue"));
}

}  // namespace
}  // namespace vantrel
