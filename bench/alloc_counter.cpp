#include "alloc_counter.h"

#include <cstdlib>
#include <new>

namespace {
long g_allocations = 0;  // bench-only instrumentation
}  // namespace

// The replacements pair malloc with free; GCC cannot see that they are the matching pair once it
// inlines them into call sites, so its mismatch warning is off here.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace bench {

long AllocationCount() {
  return g_allocations;
}

}  // namespace bench
