#pragma once
// Small arithmetic shared by the framework: the approximate float comparison, clamping (with NaN rule),
// rounding to two decimals, angles, random generators and draws, and the minute:second clock text.

#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "foundation/random.h"

namespace vantrel {

class MathExtensions {
 public:
  // A new generator seeded with the hash of a freshly generated unique identifier (a version-4 GUID).
  static Random GetRandom();

  // a and b are approximately equal when |b - a| < max(1e-6 * max(|a|, |b|), 8 * the smallest positive
  // float). Easing, ranges, audio and scroll limits all use this one rule.
  static bool Approximately(float a, float b) {
    constexpr float kFloor = 8.0f * std::numeric_limits<float>::denorm_min();
    const float scaled = 0.000001f * std::fmax(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::fmax(scaled, kFloor);
  }

  // `lower` when `val` compares below it, `upper` when above, `val` otherwise. A floating-point NaN
  // compares below every number, so it clamps to `lower`.
  template <class T>
  static T Clamp(T val, T lower, T upper) {
    if (Less(val, lower)) return lower;
    if (Less(upper, val)) return upper;
    return val;
  }

  static bool IsWithin(int val, int lower, int upper) { return lower <= val && val <= upper; }
  static int Flip(int i) { return -i; }

  // Nearest whole number, exact halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -0.5 -> -0).
  static double RoundHalfEven(double value);
  // Two decimals: f * 100 rounded half to even, divided by 100 (Round(0.125) = 0.12).
  static float Round(float f);

  // The element nearest `candidate` (smallest absolute difference), the earliest on ties; 0 for an empty
  // list.
  static float GetNearestPointf(float candidate, std::span<const float> lists);
  static int GetNearestPointi(int candidate, std::span<const int> list);

  // Degrees of the direction (x, y) plus `angleOffset`, brought into [0, 360) for offsets above -360.
  static float AngleBetween(float x, float y, float angleOffset);
  // One turn added to a negative angle or taken from one above 360, then clamped to [min, max].
  static float ClampAngle(float angle, float min, float max);

  // `count` draws, each uniform in [min, max), from one fresh generator.
  static std::vector<int> GetRandomValue(int min, int max, int count);
  // Distinct draws in [min, max) that are not in `exception`, in the order drawn. `count` is first clamped
  // to [0, max]. When fewer admissible values exist than asked for, the request is cut down to all of
  // them (with a warning) instead of drawing for ever.
  static std::vector<int> GetUniqueRandomValue(int min, int max, int count,
                                               std::span<const int> exception = {});
  static std::vector<int> GetUniqueRandomValueArr(int min, int max, int count,
                                                  std::span<const int> exception = {});

  // "M:SS": the minutes within the hour and the seconds, two digits (125 -> "2:05", 3725 -> "2:05").
  static std::string SecToString(int sec);

 private:
  template <class T>
  static bool Less(const T& a, const T& b) {
    if constexpr (std::is_floating_point_v<T>) {
      if (std::isnan(a)) return !std::isnan(b);
      if (std::isnan(b)) return false;
    }
    return a < b;
  }
};

}  // namespace vantrel
