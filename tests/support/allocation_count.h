#pragma once
// Counts heap allocations made while an AllocationCount is alive. A test program that links the
// quenfold_test_allocation_count library has its global operator new replaced by a counting one
// (counting only while a scope is open), so steady-state paths can be checked to allocate nothing.

#include <cstddef>

namespace testsupport {

class AllocationCount {
 public:
  AllocationCount();
  ~AllocationCount();
  AllocationCount(const AllocationCount&) = delete;
  AllocationCount& operator=(const AllocationCount&) = delete;
  size_t count() const;
};

}  // namespace testsupport
