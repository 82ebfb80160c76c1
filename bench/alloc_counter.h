#pragma once

#include <benchmark/benchmark.h>

// Heap allocations counted for the bench programs, so the steady-state paths can show they make
// none. The global operator new is replaced in alloc_counter.cpp alone, so a program linking it
// gets the replacement exactly once.
namespace bench {

// Heap allocations made by this program so far.
long AllocationCount();

// Reports the heap allocations per iteration of the timed loop as the counter "allocs".
struct AllocationCounter {
  benchmark::State& state;
  long start = AllocationCount();
  ~AllocationCounter() {
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(AllocationCount() - start),
                                                  benchmark::Counter::kAvgIterations);
  }
};

}  // namespace bench
