#pragma once
// The count kept by the counting allocator (CountingAllocator.h, which one source file of the
// binary includes to replace the allocation functions); read it before and after the work.
#include <atomic>

namespace orchard::testing {
inline constinit std::atomic<long> allocationCount{0};
inline long Allocations() {
  return allocationCount.load(std::memory_order_relaxed);
}
inline void CountAllocation() {
  allocationCount.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace orchard::testing
