#include "foundation/random.h"

namespace vantrel {

namespace {
uint64_t SplitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

constexpr uint64_t Rotl(uint64_t x, int k) {
  return (x << k) | (x >> (64 - k));
}
}  // namespace

Random::Random(uint64_t seed) {
  // splitmix64 never yields four zero words in a row, so the xoshiro state is always valid.
  for (uint64_t& s : m_s) s = SplitMix64(seed);
}

Random::result_type Random::operator()() {
  const uint64_t result = Rotl(m_s[1] * 5, 7) * 9;
  const uint64_t t = m_s[1] << 17;
  m_s[2] ^= m_s[0];
  m_s[3] ^= m_s[1];
  m_s[1] ^= m_s[2];
  m_s[0] ^= m_s[3];
  m_s[2] ^= t;
  m_s[3] = Rotl(m_s[3], 45);
  return result;
}

double Random::NextDouble() {
  // The top 53 bits fill a double's mantissa exactly: every value is a multiple of 2^-53 below 1.
  return static_cast<double>((*this)() >> 11) * 0x1.0p-53;
}

int Random::Next(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const uint64_t range = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Rejection of the incomplete top block keeps every value in the range equally likely.
  const uint64_t limit = UINT64_MAX - UINT64_MAX % range;
  uint64_t draw;
  do {
    draw = (*this)();
  } while (draw >= limit);
  return static_cast<int>(minInclusive + static_cast<int64_t>(draw % range));
}

}  // namespace vantrel
