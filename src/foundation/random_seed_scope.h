#pragma once
// Test support only: while a ScopedRandomSeed is alive, MathExtensions::GetRandom seeds its generators
// from a fixed sequence (seed, seed + 1, ...) instead of fresh unique identifiers, so a test can predict
// every draw. Game code never creates one; without it every generator is seeded from a new identifier.
// Scopes nest; the innermost one answers.

#include <cstdint>

namespace vantrel {

class ScopedRandomSeed {
 public:
  explicit ScopedRandomSeed(uint64_t firstSeed);
  ~ScopedRandomSeed();
  ScopedRandomSeed(const ScopedRandomSeed&) = delete;
  ScopedRandomSeed& operator=(const ScopedRandomSeed&) = delete;

  // The seed the next generator will get, and how many generators were made in this scope.
  uint64_t PeekNextSeed() const { return m_next; }
  int GeneratorsMade() const { return m_made; }

  // Used by MathExtensions::GetRandom: true, with the seed, when a scope is active.
  static bool TakeSeed(uint64_t& seed);

 private:
  uint64_t m_next;
  int m_made = 0;
  ScopedRandomSeed* m_outer;
};

}  // namespace vantrel
