// Easing curves against an independent double-precision transcription of their definitions, on a
// fine grid of t plus the points where the curves switch branches.

#include "tween/easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace vantrel {
namespace {

// --- reference curves, in double -------------------------------------------------------------
// The constants that the definitions give as floats (pi, 2 pi, Back's s and s2) are taken as those
// floats; everything else is computed in double.
constexpr double kPi = static_cast<double>(3.1415927f);
constexpr double kTwoPi = static_cast<double>(6.2831855f);
constexpr double kS = static_cast<double>(1.70158f);
constexpr double kS2 = static_cast<double>(2.5949094f);

// The tolerance is relative, so against 0 only the floor can match: a value a differs from 0 by
// its whole size, never by less than a millionth of it. Against 1 it accepts anything closer than
// about 1e-6, so the float just below 1 counts as 1 while the grid point 0.9995 does not.
bool RefApprox(double a, double b) {
  const double floor = 8.0 * static_cast<double>(std::numeric_limits<float>::denorm_min());
  return std::fabs(b - a) < std::max(1e-6 * std::max(std::fabs(a), std::fabs(b)), floor);
}

double RefBounceOut(double k) {
  if (k < static_cast<double>(1.0f / 2.75f)) return 7.5625 * k * k;
  if (k < static_cast<double>(2.0f / 2.75f)) return 7.5625 * std::pow(k - 1.5 / 2.75, 2) + 0.75;
  if (k < static_cast<double>(2.5f / 2.75f)) return 7.5625 * std::pow(k - 2.25 / 2.75, 2) + 0.9375;
  return 7.5625 * std::pow(k - 2.625 / 2.75, 2) + 0.984375;
}

using Curve = std::function<double(double)>;

// Pairs a function under test with its double reference. The name is more than a label for failure
// messages: the end-point test skips a curve by comparing it, so renaming an entry can change what
// is tested.
struct RefCurve {
  std::string name;
  std::function<float(float)> actual;
  Curve expected;
};

// Builds 30 entries, ten families with In, Out and InOut each. The InOut references work on a = 2k
// and switch at a < 1, so k = 0.5 belongs to the second half.
std::vector<RefCurve> AllCurves() {
  std::vector<RefCurve> curves;
  auto add = [&](std::string name, float (*actual)(float), Curve expected) {
    curves.push_back({std::move(name), actual, std::move(expected)});
  };
  add("Quadratic.In", &Quadratic::In, [](double k) { return k * k; });
  add("Quadratic.Out", &Quadratic::Out, [](double k) { return k * (2 - k); });
  add("Quadratic.InOut", &Quadratic::InOut, [](double k) {
    const double a = 2 * k;
    // The halves meet at 0.5: for a = 1 the second gives -0.5 * (0 - 1). For k = 0.75, a is 1.5
    // and the result is -0.5 * (0.5 * -1.5 - 1) = 0.875.
    return a < 1 ? 0.5 * a * a : -0.5 * ((a - 1) * (a - 3) - 1);
  });
  add("Cubic.In", &Cubic::In, [](double k) { return std::pow(k, 3); });
  add("Cubic.Out", &Cubic::Out, [](double k) { return std::pow(k - 1, 3) + 1; });
  add("Cubic.InOut", &Cubic::InOut, [](double k) {
    const double a = 2 * k;
    return a < 1 ? 0.5 * std::pow(a, 3) : 0.5 * (std::pow(a - 2, 3) + 2);
  });
  add("Quartic.In", &Quartic::In, [](double k) { return std::pow(k, 4); });
  add("Quartic.Out", &Quartic::Out, [](double k) { return 1 - std::pow(k - 1, 4); });
  add("Quartic.InOut", &Quartic::InOut, [](double k) {
    const double a = 2 * k;
    return a < 1 ? 0.5 * std::pow(a, 4) : -0.5 * (std::pow(a - 2, 4) - 2);
  });
  add("Quintic.In", &Quintic::In, [](double k) { return std::pow(k, 5); });
  add("Quintic.Out", &Quintic::Out, [](double k) { return std::pow(k - 1, 5) + 1; });
  add("Quintic.InOut", &Quintic::InOut, [](double k) {
    const double a = 2 * k;
    return a < 1 ? 0.5 * std::pow(a, 5) : 0.5 * (std::pow(a - 2, 5) + 2);
  });
  add("Sinusoidal.In", &Sinusoidal::In, [](double k) { return 1 - std::cos(k * kPi / 2); });
  add("Sinusoidal.Out", &Sinusoidal::Out, [](double k) { return std::sin(k * kPi / 2); });
  add("Sinusoidal.InOut", &Sinusoidal::InOut, [](double k) { return 0.5 * (1 - std::cos(kPi * k)); });
  // The power alone would give 1/1024 at k = 0, so the check is what makes the curve start at 0.
  // No check is needed at 1, where 1024^0 is already 1.
  add("Exponential.In", &Exponential::In,
      [](double k) { return RefApprox(k, 0) ? 0.0 : std::pow(1024.0, k - 1); });
  add("Exponential.Out", &Exponential::Out,
      [](double k) { return RefApprox(k, 1) ? 1.0 : 1 - std::pow(2.0, -10 * k); });
  add("Exponential.InOut", &Exponential::InOut, [](double k) {
    if (RefApprox(k, 0)) return 0.0;
    if (RefApprox(k, 1)) return 1.0;
    const double a = 2 * k;
    return a < 1 ? 0.5 * std::pow(1024.0, a - 1) : 0.5 * (2 - std::pow(2.0, -10 * (a - 1)));
  });
  // The circular references need k within 0 to 1; outside it the square roots can receive a
  // negative number and give NaN.
  add("Circular.In", &Circular::In, [](double k) { return 1 - std::sqrt(1 - k * k); });
  add("Circular.Out", &Circular::Out, [](double k) { return std::sqrt(1 - (k - 1) * (k - 1)); });
  add("Circular.InOut", &Circular::InOut, [](double k) {
    const double a = 2 * k;
    return a < 1 ? -0.5 * (std::sqrt(1 - a * a) - 1) : 0.5 * (std::sqrt(1 - (a - 2) * (a - 2)) + 1);
  });
  // At k = 0 the formula alone gives -1/1024, because the sine of -5.5 pi is 1. At k = 1 it
  // already gives 1 up to rounding.
  add("Elastic.In", &Elastic::In, [](double k) {
    if (RefApprox(k, 0)) return 0.0;
    if (RefApprox(k, 1)) return 1.0;
    return -std::pow(2.0, 10 * (k - 1)) * std::sin((k - 1.1) * kTwoPi / 0.4);
  });
  add("Elastic.Out", &Elastic::Out, [](double k) {
    if (RefApprox(k, 0)) return 0.0;
    if (RefApprox(k, 1)) return 1.0;
    return std::pow(2.0, -10 * k) * std::sin((k - 0.1) * kTwoPi / 0.4) + 1;
  });
  // At a = 1 the wave is -1, so both halves give 0.5 and the curve is continuous there.
  add("Elastic.InOut", &Elastic::InOut, [](double k) {
    const double a = 2 * k;
    const double wave = std::sin((a - 1.1) * kTwoPi / 0.4);
    return a < 1 ? -0.5 * std::pow(2.0, 10 * (a - 1)) * wave : 0.5 * std::pow(2.0, -10 * (a - 1)) * wave + 1;
  });
  // The bracket is negative until k reaches kS / (kS + 1), so the curve first dips below 0: at k =
  // 0.5 it is 0.25 * (1.35079 - 1.70158), about -0.0877.
  add("Back.In", &Back::In, [](double k) { return k * k * ((kS + 1) * k - kS); });
  add("Back.Out", &Back::Out, [](double k) {
    const double b = k - 1;
    return b * b * ((kS + 1) * b + kS) + 1;
  });
  add("Back.InOut", &Back::InOut, [](double k) {
    const double a = 2 * k;
    if (a < 1) return 0.5 * a * a * ((kS2 + 1) * a - kS2);
    const double c = a - 2;
    return 0.5 * (c * c * ((kS2 + 1) * c + kS2) + 2);
  });
  add("Bounce.In", &Bounce::In, [](double k) { return 1 - RefBounceOut(1 - k); });
  add("Bounce.Out", &Bounce::Out, &RefBounceOut);
  // The first half plays the mirrored bounce and the second the plain one, each at half height.
  // Both give 0.5 at a = 1, since the bounce starts at 0.
  add("Bounce.InOut", &Bounce::InOut, [](double k) {
    const double a = 2 * k;
    return a < 1 ? 0.5 * (1 - RefBounceOut(1 - a)) : 0.5 * RefBounceOut(a - 1) + 0.5;
  });
  return curves;
}

// t on a grid of 1/2000, the Bounce breakpoints as floats and the floats on either side of them (and
// of their mirror images, which Bounce.In and Bounce.InOut feed to Bounce.Out), the middle, and the
// floats just inside both ends. (Points a hair from the ends, such as 1e-7, are left out: there the
// square roots of the circular curves turn the float rounding of 1 - k into errors above 1e-6, which a
// double reference cannot follow.)
std::vector<float> SamplePoints() {
  std::vector<float> ts;
  for (int i = 0; i <= 2000; ++i) ts.push_back(static_cast<float>(i) / 2000.0f);
  const float breaks[] = {1.0f / 2.75f, 2.0f / 2.75f, 2.5f / 2.75f};
  for (float b : breaks) {
    // Bounce.InOut passes 1 - 2k in its first half and 2k - 1 in its second, so (1 - b) / 2 and (b
    // + 1) / 2 are the inputs that land on breakpoint b. For b = 0.3636 they are about 0.3182 and
    // 0.6818.
    for (float p : {b, 1.0f - b, b / 2.0f, (1.0f - b) / 2.0f, (b + 1.0f) / 2.0f, 1.0f - b / 2.0f}) {
      ts.push_back(p);
      ts.push_back(std::nextafter(p, 0.0f));
      ts.push_back(std::nextafter(p, 1.0f));
    }
  }
  // 0.5 is already on the grid at i = 1000; this adds the largest float that still takes the first
  // half of an InOut curve.
  ts.push_back(std::nextafter(0.5f, 0.0f));
  ts.push_back(std::nextafter(1.0f, 0.0f));
  // This is the smallest denormal, which falls under the floor in RefApprox and so counts as 0 in
  // the references.
  ts.push_back(std::nextafter(0.0f, 1.0f));
  return ts;
}

TEST(EasingTest, EveryCurveMatchesItsDefinitionOnAFineGrid) {
  const std::vector<float> ts = SamplePoints();
  for (const RefCurve& curve : AllCurves()) {
    int failures = 0;
    for (float t : ts) {
      const double expected = curve.expected(static_cast<double>(t));
      const float actual = curve.actual(t);
      // The counter is raised only for a sample beyond the absolute tolerance. The first three are
      // printed, and counting goes on so that the check after the loop reports the total for the
      // curve.
      if (std::fabs(static_cast<double>(actual) - expected) > 1e-6 && ++failures <= 3)
        ADD_FAILURE() << curve.name << "(" << t << ") = " << actual << ", expected " << expected;
    }
    EXPECT_EQ(failures, 0) << curve.name;
  }
}

// The expected ends are literals here, so a mistake shared by a curve and its reference would
// still show.
TEST(EasingTest, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (const RefCurve& curve : AllCurves()) {
    if (curve.name == "Elastic.InOut") continue;  // has no end checks; see below
    EXPECT_NEAR(curve.actual(0.0f), 0.0f, 1e-6f) << curve.name;
    EXPECT_NEAR(curve.actual(1.0f), 1.0f, 1e-6f) << curve.name;
  }
}

// The selector must give bit for bit what the family functions give.
TEST(EasingTest, SelectorPicksTheCurveOfEachValue) {
  struct Case {
    Easing ease;
    int number;
    float (*curve)(float);
  };
  // The 24 rows cover eight families; Sinusoidal and Elastic have no row.
  const Case cases[] = {
      {Easing::InQuad, 1, &Quadratic::In},       {Easing::OutQuad, 2, &Quadratic::Out},
      {Easing::InOutQuad, 3, &Quadratic::InOut}, {Easing::InCubic, 4, &Cubic::In},
      {Easing::OutCubic, 5, &Cubic::Out},        {Easing::InOutCubic, 6, &Cubic::InOut},
      {Easing::InQuart, 7, &Quartic::In},        {Easing::OutQuart, 8, &Quartic::Out},
      {Easing::InOutQuart, 9, &Quartic::InOut},  {Easing::InExpo, 10, &Exponential::In},
      {Easing::OutExpo, 11, &Exponential::Out},  {Easing::InOutExpo, 12, &Exponential::InOut},
      {Easing::InCirc, 13, &Circular::In},       {Easing::OutCirc, 14, &Circular::Out},
      {Easing::InOutCirc, 15, &Circular::InOut}, {Easing::InQuint, 16, &Quintic::In},
      {Easing::OutQuint, 17, &Quintic::Out},     {Easing::InOutQuint, 18, &Quintic::InOut},
      {Easing::InBounce, 19, &Bounce::In},       {Easing::OutBounce, 20, &Bounce::Out},
      {Easing::InOutBounce, 21, &Bounce::InOut}, {Easing::InBack, 22, &Back::In},
      {Easing::OutBack, 23, &Back::Out},         {Easing::InOutBack, 24, &Back::InOut},
  };
  for (const Case& c : cases) {
    // Pins the numeric value of each enumerator, which the integer overload below depends on:
    // renumbering the enum would change the curve an integer selects.
    EXPECT_EQ(static_cast<int>(c.ease), c.number);
    for (float t : SamplePoints()) {
      // The comparison is exact, and ASSERT ends the test at the first mismatch instead of
      // repeating it for some two thousand samples.
      ASSERT_EQ(CEasings::GetEasing(t, c.ease), c.curve(t)) << c.number << " at " << t;
      ASSERT_EQ(CEasings::GetEasing(t, c.number), c.curve(t)) << c.number << " at " << t;
    }
  }
}

TEST(EasingTest, ValuesOutsideTheTableAreLinear) {
  // 0 and 25 lie directly beside the valid range 1 to 24. The negative values would expose a
  // lookup that drops the sign or checks only the upper limit.
  for (int ease : {0, 25, 99, -1, -24, std::numeric_limits<int>::min()}) {
    EXPECT_EQ(CEasings::GetEasing(0.3f, ease), 0.3f) << ease;
    EXPECT_EQ(CEasings::GetEasing(0.77f, ease), 0.77f) << ease;
  }
}

// Without end checks the elastic in-out misses both ends by half of 2^-10 (sin of -5.5 pi is 1).
TEST(EasingTest, ElasticInOutHasNoEndChecks) {
  EXPECT_FLOAT_EQ(Elastic::InOut(0.0f), -0.5f / 1024.0f);
  // At t = 1 the second half has a = 2, where the sine of 4.5 pi is 1, so the curve ends above 1
  // by half of 2^-10.
  EXPECT_FLOAT_EQ(Elastic::InOut(1.0f), 1.0f + 0.5f / 1024.0f);
  EXPECT_EQ(Elastic::In(0.0f), 0.0f);
  EXPECT_EQ(Elastic::Out(1.0f), 1.0f);
}

TEST(EasingTest, EdgeValues) {
  EXPECT_EQ(CEasings::GetEasing(0.5f, Easing::InOutQuad), 0.5f);
  // Here a = 0.5 and 0.5 * 0.25 = 0.125. These values are exact in binary, which allows the
  // equality check.
  EXPECT_EQ(CEasings::GetEasing(0.25f, Easing::InOutQuad), 0.125f);
  EXPECT_EQ(CEasings::GetEasing(0.0f, Easing::InExpo), 0.0f);
  EXPECT_EQ(CEasings::GetEasing(1.0f, Easing::OutExpo), 1.0f);
  EXPECT_EQ(CEasings::GetEasing(1.0f, Easing::InExpo), 1.0f);
  EXPECT_EQ(CEasings::GetEasing(0.0f, Easing::InOutExpo), 0.0f);
  EXPECT_EQ(CEasings::GetEasing(1.0f, Easing::InOutExpo), 1.0f);
  // Just below 1 is approximately 1 for the exponential's end check.
  EXPECT_EQ(Exponential::Out(std::nextafter(1.0f, 0.0f)), 1.0f);
  EXPECT_EQ(Bounce::Out(1.0f), 1.0f);
  EXPECT_FLOAT_EQ(Back::s2, 1.70158f * 1.525f);
}

TEST(EasingTest, BounceBreakpointsAreTheFloatQuotients) {
  EXPECT_EQ(1.0f / 2.75f, 0.36363637f);
  EXPECT_EQ(2.0f / 2.75f, 0.72727275f);
  EXPECT_EQ(2.5f / 2.75f, 0.90909094f);
  // On a breakpoint the next branch applies; just below it the previous one.
  const float b1 = 1.0f / 2.75f;
  // The factors are multiplied from left to right because the comparison is exact and another
  // grouping could round differently.
  EXPECT_EQ(Bounce::Out(std::nextafter(b1, 0.0f)),
            7.5625f * std::nextafter(b1, 0.0f) * std::nextafter(b1, 0.0f));
  // The distance to the centre of the second piece is about -0.1818, so the expected height is
  // about 0.25 + 0.75 = 1.
  const float d = b1 - 1.5f / 2.75f;
  EXPECT_EQ(Bounce::Out(b1), 7.5625f * d * d + 0.75f);
}

TEST(EasingTest, BackLeavesTheUnitRangeOnTheMirroredStretches) {
  // The nonzero root of Back.In, where (s + 1) * k equals s. The offsets of 0.001 below keep the
  // samples far enough from it that float rounding does not decide the sign.
  const float turn = Back::s / (Back::s + 1.0f);  // about 0.6299
  for (float k : {0.05f, 0.3f, 0.6f, turn - 0.001f}) EXPECT_LT(Back::In(k), 0.0f) << k;
  for (float k : {turn + 0.001f, 0.8f, 0.99f}) EXPECT_GT(Back::In(k), 0.0f) << k;
  // Back.Out(k) equals 1 - Back.In(1 - k), so its crossing of 1 lies at 1 - turn, about 0.3701,
  // and it overshoots after that point.
  for (float k : {1.0f - turn + 0.001f, 0.5f, 0.95f}) EXPECT_GT(Back::Out(k), 1.0f) << k;
  for (float k : {0.01f, 1.0f - turn - 0.001f}) EXPECT_LT(Back::Out(k), 1.0f) << k;
}

}  // namespace
}  // namespace vantrel
