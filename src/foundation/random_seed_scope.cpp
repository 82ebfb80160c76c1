#include "foundation/random_seed_scope.h"

namespace vantrel {

namespace {
// The one piece of process state here: the innermost active test scope. It is null in the game, which
// never creates a scope, so seeding there always comes from fresh identifiers.
ScopedRandomSeed*& ActiveScope() {
  static ScopedRandomSeed* active = nullptr;
  return active;
}
}  // namespace

ScopedRandomSeed::ScopedRandomSeed(uint64_t firstSeed) : m_next(firstSeed), m_outer(ActiveScope()) {
  ActiveScope() = this;
}

ScopedRandomSeed::~ScopedRandomSeed() {
  ActiveScope() = m_outer;
}

bool ScopedRandomSeed::TakeSeed(uint64_t& seed) {
  ScopedRandomSeed* scope = ActiveScope();
  if (!scope) return false;
  seed = scope->m_next++;
  ++scope->m_made;
  return true;
}

}  // namespace vantrel
