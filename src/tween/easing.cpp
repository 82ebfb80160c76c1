/*
 * Computes the easing curves that need sines, square roots or powers of two, and lists the names
 * of the selectable curves. Each curve maps a progress k, meant to run from 0 to 1, to an eased
 * progress and keeps no state. The InOut forms work on a = 2k and change formula at a = 1, the
 * midpoint. GetEasingSlow chooses among the exponential and circular curves; the sinusoidal and
 * elastic ones are not among its cases.
 */
#include "tween/easing.h"

#include <array>
#include <cmath>

#include "foundation/math_extensions.h"

namespace vantrel {

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;

// Elastic's period and phase shift.
constexpr float kElasticPeriod = 0.4f;

bool Approx(float a, float b) {
  return MathExtensions::Approximately(a, b);
}

// 2^x in float; exact for the whole exponents at the ends of the exponential curves.
float Pow2(float x) {
  return std::exp2(x);
}

constexpr std::array<engine::EnumEntry, 25> kEasingNames{{
    {"Linear", 0},     {"InQuad", 1},       {"OutQuad", 2},    {"InOutQuad", 3},   {"InCubic", 4},
    {"OutCubic", 5},   {"InOutCubic", 6},   {"InQuart", 7},    {"OutQuart", 8},    {"InOutQuart", 9},
    {"InExpo", 10},    {"OutExpo", 11},     {"InOutExpo", 12}, {"InCirc", 13},     {"OutCirc", 14},
    {"InOutCirc", 15}, {"InQuint", 16},     {"OutQuint", 17},  {"InOutQuint", 18}, {"InBounce", 19},
    {"OutBounce", 20}, {"InOutBounce", 21}, {"InBack", 22},    {"OutBack", 23},    {"InOutBack", 24},
}};

}  // namespace

// The argument only picks the overload and its value is not read. The span views a static table,
// so it stays valid after the return.
std::span<const engine::EnumEntry> EnumEntriesOf(Easing) {
  return kEasingNames;
}

// --- Sinusoidal ---------------------------------------------------------------------------------
float Sinusoidal::In(float k) {
  return 1.0f - std::cos(k * kPi / 2.0f);
}
float Sinusoidal::Out(float k) {
  return std::sin(k * kPi / 2.0f);
}
float Sinusoidal::InOut(float k) {
  return 0.5f * (1.0f - std::cos(kPi * k));
}

// --- Exponential --------------------------------------------------------------------------------
float Exponential::In(float k) {
  // The bare power gives 2^-10, about 0.001, at k = 0, so the start is set to exactly 0. Out has
  // the same gap at k = 1.
  return Approx(k, 0.0f) ? 0.0f : Pow2(10.0f * (k - 1.0f));
}
float Exponential::Out(float k) {
  return Approx(k, 1.0f) ? 1.0f : 1.0f - Pow2(-10.0f * k);
}
float Exponential::InOut(float k) {
  if (Approx(k, 0.0f)) return 0.0f;
  if (Approx(k, 1.0f)) return 1.0f;
  const float a = 2.0f * k;
  // At k = 0.25, a is 0.5 and the result is 0.5 * 2^-5, about 0.016. At k = 0.5 the other branch
  // gives 0.5 * (2 - 1) = 0.5, where the halves meet.
  if (a < 1.0f) return 0.5f * Pow2(10.0f * (a - 1.0f));
  return 0.5f * (2.0f - Pow2(-10.0f * (a - 1.0f)));
}

// --- Circular -----------------------------------------------------------------------------------
float Circular::In(float k) {
  // Needs k within -1 to 1, or the root is of a negative number and the result is NaN. For
  // example, 0.6 gives 1 - 0.8 = 0.2.
  return 1.0f - std::sqrt(1.0f - k * k);
}
float Circular::Out(float k) {
  const float b = k - 1.0f;
  return std::sqrt(1.0f - b * b);
}
float Circular::InOut(float k) {
  const float a = 2.0f * k;
  if (a < 1.0f) return -0.5f * (std::sqrt(1.0f - a * a) - 1.0f);
  // Shifts the second half to run from -1 to 0: k = 0.7 gives c = -0.6 and 0.5 * (0.8 + 1) = 0.9.
  const float c = a - 2.0f;
  return 0.5f * (std::sqrt(1.0f - c * c) + 1.0f);
}

// --- Elastic ------------------------------------------------------------------------------------
float Elastic::In(float k) {
  if (Approx(k, 0.0f)) return 0.0f;
  if (Approx(k, 1.0f)) return 1.0f;
  // The result leaves the 0 to 1 range on the way: at k = 0.8 the sine is 1 and the value is
  // -0.25.
  return -Pow2(10.0f * (k - 1.0f)) * std::sin((k - 1.1f) * kTwoPi / kElasticPeriod);
}
float Elastic::Out(float k) {
  if (Approx(k, 0.0f)) return 0.0f;
  if (Approx(k, 1.0f)) return 1.0f;
  // Overshoots the target before settling: k = 0.2 gives 0.25 * 1 + 1 = 1.25.
  return Pow2(-10.0f * k) * std::sin((k - 0.1f) * kTwoPi / kElasticPeriod) + 1.0f;
}
// Without end checks, as the curve is defined: it misses 0 and 1 at the ends by half of 2^-10.
float Elastic::InOut(float k) {
  const float a = 2.0f * k;
  const float wave = std::sin((a - 1.1f) * kTwoPi / kElasticPeriod);
  // At the midpoint a is 1 and the wave is -1, so both formulas give 0.5 and the curve has no
  // jump.
  if (a < 1.0f) return -0.5f * Pow2(10.0f * (a - 1.0f)) * wave;
  return 0.5f * Pow2(-10.0f * (a - 1.0f)) * wave + 1.0f;
}

// --- selector -----------------------------------------------------------------------------------
float CEasings::GetEasingSlow(float t, Easing easeType) {
  // GetEasing has already taken every inline curve; what reaches here calls the maths library.
  switch (easeType) {
    case Easing::InExpo:
      return Exponential::In(t);
    case Easing::OutExpo:
      return Exponential::Out(t);
    case Easing::InOutExpo:
      return Exponential::InOut(t);
    case Easing::InCirc:
      return Circular::In(t);
    case Easing::OutCirc:
      return Circular::Out(t);
    case Easing::InOutCirc:
      return Circular::InOut(t);
    default:
      return t;  // Linear, and any value that names no curve
  }
}

}  // namespace vantrel
