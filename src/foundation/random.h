#pragma once
// The framework's pseudo-random generator. Generators are never shared: value records and list helpers
// make one per draw, components make one at set-up and keep it; MathExtensions::GetRandom seeds each one
// from a freshly generated unique identifier, so results differ between runs.

#include <cstdint>

namespace vantrel {

// xoshiro256** seeded through splitmix64: 32 bytes of state, so a component can keep one by value and a
// per-draw generator costs nothing to set up. Satisfies UniformRandomBitGenerator.
class Random {
 public:
  using result_type = uint64_t;

  explicit Random(uint64_t seed);

  static constexpr result_type min() { return 0; }
  static constexpr result_type max() { return UINT64_MAX; }
  result_type operator()();

  // Uniform in [0, 1).
  double NextDouble();
  // Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int Next(int minInclusive, int maxExclusive);
  // Uniform in [0, maxExclusive); 0 when maxExclusive <= 0.
  int Next(int maxExclusive) { return Next(0, maxExclusive); }

 private:
  uint64_t m_s[4];
};

}  // namespace vantrel
