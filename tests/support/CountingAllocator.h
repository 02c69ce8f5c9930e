#pragma once
// Replaces the global allocation functions with ones that count every allocation, so tests and
// benchmarks can show that steady play allocates nothing. Include from exactly one source file of
// a test or benchmark binary (its other files include AllocationCount.h); read the count before
// and after the work being measured.
//
// Counted: every form of operator new (plain, array, nothrow, aligned) and, on glibc without a
// sanitizer, the C allocation functions too (malloc, calloc, realloc, aligned_alloc,
// posix_memalign, memalign, valloc, pvalloc). Those forward to glibc's own entry points
// (__libc_malloc...), so every block still comes from and returns to the one glibc heap, and the
// functions left to glibc (malloc_usable_size, reallocarray's internals) stay consistent with
// them. Sanitizers own malloc themselves; under one only operator new is counted.
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
#define ORCHARD_SANITIZED_HEAP 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ORCHARD_SANITIZED_HEAP 1
#endif
#if defined(__GLIBC__) && !defined(ORCHARD_SANITIZED_HEAP)
#define ORCHARD_COUNTS_MALLOC 1
#endif

#include "tests/support/AllocationCount.h"

namespace orchard::testing {
#ifdef ORCHARD_COUNTS_MALLOC
inline constexpr bool kCountsMalloc = true;
#else
inline constexpr bool kCountsMalloc = false;
#endif
}  // namespace orchard::testing

#ifdef ORCHARD_COUNTS_MALLOC
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void* __libc_valloc(std::size_t size);
void* __libc_pvalloc(std::size_t size);
void __libc_free(void* block);
}

namespace orchard::testing::detail {
inline void* RawAllocate(std::size_t n) {
  return __libc_malloc(n ? n : 1);
}
inline void* RawAllocateAligned(std::size_t n, std::size_t alignment) {
  return __libc_memalign(alignment, n ? n : 1);
}
inline void RawFree(void* p) {
  __libc_free(p);
}
}  // namespace orchard::testing::detail

extern "C" {
void* malloc(std::size_t size) noexcept {
  orchard::testing::CountAllocation();
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
  orchard::testing::CountAllocation();
  return __libc_calloc(count, size);
}
void* realloc(void* block, std::size_t size) noexcept {
  if (size != 0) orchard::testing::CountAllocation();  // size 0 frees
  return __libc_realloc(block, size);
}
void free(void* block) noexcept {
  __libc_free(block);
}
void* memalign(std::size_t alignment, std::size_t size) noexcept {
  orchard::testing::CountAllocation();
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
  orchard::testing::CountAllocation();
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
  // glibc's own rules: a power of two that is a multiple of the pointer size.
  if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0 || alignment == 0)
    return EINVAL;
  orchard::testing::CountAllocation();
  void* p = __libc_memalign(alignment, size);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}
void* valloc(std::size_t size) noexcept {
  orchard::testing::CountAllocation();
  return __libc_valloc(size);
}
void* pvalloc(std::size_t size) noexcept {
  orchard::testing::CountAllocation();
  return __libc_pvalloc(size);
}
}
#else
namespace orchard::testing::detail {
inline void* RawAllocate(std::size_t n) {
  return std::malloc(n ? n : 1);
}
inline void* RawAllocateAligned(std::size_t n, std::size_t alignment) {
  // aligned_alloc wants a size that is a multiple of the alignment.
  const std::size_t rounded = (n + alignment - 1) / alignment * alignment;
  return std::aligned_alloc(alignment, rounded ? rounded : alignment);
}
inline void RawFree(void* p) {
  std::free(p);
}
}  // namespace orchard::testing::detail
#endif

// ---- operator new: counted once here, the raw block taken without counting again ----

void* operator new(std::size_t n) {
  orchard::testing::CountAllocation();
  if (void* p = orchard::testing::detail::RawAllocate(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  return operator new(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  orchard::testing::CountAllocation();
  return orchard::testing::detail::RawAllocate(n);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept {
  return operator new(n, t);
}
void* operator new(std::size_t n, std::align_val_t a) {
  orchard::testing::CountAllocation();
  if (void* p = orchard::testing::detail::RawAllocateAligned(n, static_cast<std::size_t>(a)))
    return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) {
  return operator new(n, a);
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  orchard::testing::CountAllocation();
  return orchard::testing::detail::RawAllocateAligned(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t& t) noexcept {
  return operator new(n, a, t);
}

void operator delete(void* p) noexcept {
  orchard::testing::detail::RawFree(p);
}
void operator delete[](void* p) noexcept {
  orchard::testing::detail::RawFree(p);
}
void operator delete(void* p, std::size_t) noexcept {
  orchard::testing::detail::RawFree(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  orchard::testing::detail::RawFree(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  orchard::testing::detail::RawFree(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  orchard::testing::detail::RawFree(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  orchard::testing::detail::RawFree(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  orchard::testing::detail::RawFree(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  orchard::testing::detail::RawFree(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  orchard::testing::detail::RawFree(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  orchard::testing::detail::RawFree(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  orchard::testing::detail::RawFree(p);
}
