#pragma once
// Replaces the global allocation functions with ones that count every allocation, so tests and
// benchmarks can show that steady play allocates nothing. Include from exactly one source file of
// a test or benchmark binary; read the count before and after the work being measured.
#include <atomic>
#include <cstdlib>
#include <new>

namespace orchard::testing {
inline std::atomic<long> allocationCount{0};
inline long Allocations() { return allocationCount.load(std::memory_order_relaxed); }
}  // namespace orchard::testing

void* operator new(std::size_t n) {
  orchard::testing::allocationCount.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  orchard::testing::allocationCount.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
