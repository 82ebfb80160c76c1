#pragma once
// Easing curves: every tween node maps its elapsed fraction of time through one of these before it
// interpolates. All arithmetic is 32-bit float, term by term as the curves are defined, so that values
// match the authored animations exactly. A curve is 0 at t = 0 and 1 at t = 1; some leave [0, 1] in
// between (Back, Elastic) and the tween core clamps what it receives.

#include <cstdint>
#include <span>

#include "engine/fields.h"

namespace vantrel {

// Stored as its number in scene data and in the tween records: never renumber.
enum class Easing : int32_t {
  Linear = 0,
  InQuad = 1,
  OutQuad = 2,
  InOutQuad = 3,
  InCubic = 4,
  OutCubic = 5,
  InOutCubic = 6,
  InQuart = 7,
  OutQuart = 8,
  InOutQuart = 9,
  InExpo = 10,
  OutExpo = 11,
  InOutExpo = 12,
  InCirc = 13,
  OutCirc = 14,
  InOutCirc = 15,
  InQuint = 16,
  OutQuint = 17,
  InOutQuint = 18,
  InBounce = 19,
  OutBounce = 20,
  InOutBounce = 21,
  InBack = 22,
  OutBack = 23,
  InOutBack = 24,
};
std::span<const engine::EnumEntry> EnumEntriesOf(Easing);

// The polynomial families are inline: the selector runs once per interpolating tween per frame.
class Quadratic {
 public:
  static float In(float k) { return k * k; }
  static float Out(float k) { return k * (2.0f - k); }
  static float InOut(float k) {
    const float a = 2.0f * k;
    if (a < 1.0f) return 0.5f * a * a;
    return -0.5f * ((a - 1.0f) * (a - 3.0f) - 1.0f);
  }
};

class Cubic {
 public:
  static float In(float k) { return k * k * k; }
  static float Out(float k) {
    const float b = k - 1.0f;
    return b * b * b + 1.0f;
  }
  static float InOut(float k) {
    const float a = 2.0f * k;
    if (a < 1.0f) return 0.5f * a * a * a;
    const float c = a - 2.0f;
    return 0.5f * (c * c * c + 2.0f);
  }
};

class Quartic {
 public:
  static float In(float k) { return k * k * k * k; }
  static float Out(float k) {
    const float b = k - 1.0f;
    return 1.0f - b * b * b * b;
  }
  static float InOut(float k) {
    const float a = 2.0f * k;
    if (a < 1.0f) return 0.5f * a * a * a * a;
    const float c = a - 2.0f;
    return -0.5f * (c * c * c * c - 2.0f);
  }
};

class Quintic {
 public:
  static float In(float k) { return k * k * k * k * k; }
  static float Out(float k) {
    const float b = k - 1.0f;
    return b * b * b * b * b + 1.0f;
  }
  static float InOut(float k) {
    const float a = 2.0f * k;
    if (a < 1.0f) return 0.5f * a * a * a * a * a;
    const float c = a - 2.0f;
    return 0.5f * (c * c * c * c * c + 2.0f);
  }
};

// Not selectable by an Easing value; callers use it directly.
class Sinusoidal {
 public:
  static float In(float k);
  static float Out(float k);
  static float InOut(float k);
};

class Exponential {
 public:
  static float In(float k);
  static float Out(float k);
  static float InOut(float k);
};

class Circular {
 public:
  static float In(float k);
  static float Out(float k);
  static float InOut(float k);
};

// Period 0.4, phase shift 0.1. Not selectable by an Easing value; callers use it directly.
class Elastic {
 public:
  static float In(float k);
  static float Out(float k);
  static float InOut(float k);
};

class Back {
 public:
  static constexpr float s = 1.70158f;
  static constexpr float s2 = 2.5949094f;  // s * 1.525, as a float

  static float In(float k) { return k * k * ((s + 1.0f) * k - s); }
  static float Out(float k) {
    const float b = k - 1.0f;
    return b * b * ((s + 1.0f) * b + s) + 1.0f;
  }
  static float InOut(float k) {
    const float a = 2.0f * k;
    if (a < 1.0f) return 0.5f * (a * a * ((s2 + 1.0f) * a - s2));
    const float c = a - 2.0f;
    return 0.5f * (c * c * ((s2 + 1.0f) * c + s2) + 2.0f);
  }
};

class Bounce {
 public:
  static float In(float k) { return 1.0f - Out(1.0f - k); }
  static float Out(float k) {
    // The breakpoints are the float quotients 1/2.75, 2/2.75 and 2.5/2.75, tested in this order.
    constexpr float kScale = 7.5625f;
    if (k < 1.0f / 2.75f) return kScale * k * k;
    if (k < 2.0f / 2.75f) {
      const float d = k - 1.5f / 2.75f;
      return kScale * d * d + 0.75f;
    }
    if (k < 2.5f / 2.75f) {
      const float d = k - 2.25f / 2.75f;
      return kScale * d * d + 0.9375f;
    }
    const float d = k - 2.625f / 2.75f;
    return kScale * d * d + 0.984375f;
  }
  static float InOut(float k) {
    const float a = 2.0f * k;
    if (a < 1.0f) return 0.5f * (1.0f - Out(1.0f - a));
    return 0.5f * Out(a - 1.0f) + 0.5f;
  }
};

class CEasings {
 public:
  // The curve the Easing table gives for `easeType`; every other value (Linear and anything outside
  // 1..24) returns t unchanged.
  // Inlined into the per-frame interpolation; the curves that call into the maths library are a jump
  // away.
  [[gnu::always_inline]] static float GetEasing(float t, Easing easeType) {
    if (IsInlineCurve(easeType)) return GetInlineCurve(t, easeType);
    return GetEasingSlow(t, easeType);
  }
  // Every curve but the ones that call into the maths library (Exponential and Circular): the
  // curves GetEasing computes inline.
  static constexpr bool IsInlineCurve(Easing easeType) {
    const int32_t e = static_cast<int32_t>(easeType);
    return (e >= 0 && e <= 9) || (e >= 16 && e <= 24);
  }
  // GetEasing for an inline curve, without a call on any path (t for every other value).
  [[gnu::always_inline]] static float GetInlineCurve(float t, Easing easeType) {
    switch (easeType) {
      case Easing::InQuad:
        return Quadratic::In(t);
      case Easing::OutQuad:
        return Quadratic::Out(t);
      case Easing::InOutQuad:
        return Quadratic::InOut(t);
      case Easing::InCubic:
        return Cubic::In(t);
      case Easing::OutCubic:
        return Cubic::Out(t);
      case Easing::InOutCubic:
        return Cubic::InOut(t);
      case Easing::InQuart:
        return Quartic::In(t);
      case Easing::OutQuart:
        return Quartic::Out(t);
      case Easing::InOutQuart:
        return Quartic::InOut(t);
      case Easing::InQuint:
        return Quintic::In(t);
      case Easing::OutQuint:
        return Quintic::Out(t);
      case Easing::InOutQuint:
        return Quintic::InOut(t);
      case Easing::InBounce:
        return Bounce::In(t);
      case Easing::OutBounce:
        return Bounce::Out(t);
      case Easing::InOutBounce:
        return Bounce::InOut(t);
      case Easing::InBack:
        return Back::In(t);
      case Easing::OutBack:
        return Back::Out(t);
      case Easing::InOutBack:
        return Back::InOut(t);
      default:
        return t;  // Linear
    }
  }
  static float GetEasing(float t, int32_t easeType) { return GetEasing(t, static_cast<Easing>(easeType)); }

 private:
  // The families whose curves call into the maths library; kept out of line.
  static float GetEasingSlow(float t, Easing easeType);
};

}  // namespace vantrel
