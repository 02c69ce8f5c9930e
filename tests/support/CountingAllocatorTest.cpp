// The counting allocator must see every way a block can be taken: a benchmark that reads "0
// allocations" while a library mallocs would hide exactly the costs it is there to show.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "tests/support/CaseName.h"
#include "tests/support/CountingAllocator.h"

#if defined(ORCHARD_COUNTS_MALLOC)
#include <malloc.h>
#endif

using orchard::testing::Allocations;
using orchard::testing::kCountsMalloc;

namespace {

// Keeps the compiler from folding a new/delete or malloc/free pair away.
template <class T>
T* Escaped(T* p) {
  asm volatile("" : : "g"(p) : "memory");
  return p;
}

struct alignas(64) Wide {
  char bytes[64];
};

struct Case {
  const char* name;
  bool cFunction;  // a C allocation function, counted only where malloc can be replaced
  void (*takeAndFree)();
};

const Case kCases[] = {
    {"new", false, [] { delete Escaped(new int(1)); }},
    {"new array", false, [] { delete[] Escaped(new int[4]); }},
    {"nothrow new", false, [] { delete Escaped(new (std::nothrow) int(1)); }},
    {"nothrow new array", false, [] { delete[] Escaped(new (std::nothrow) int[4]); }},
    {"aligned new", false, [] { delete Escaped(new Wide); }},
    {"aligned new array", false, [] { delete[] Escaped(new Wide[3]); }},
    {"aligned nothrow new", false, [] { delete Escaped(new (std::nothrow) Wide); }},
    {"aligned nothrow new array", false, [] { delete[] Escaped(new (std::nothrow) Wide[3]); }},
    {"malloc", true, [] { std::free(Escaped(std::malloc(24))); }},
    {"calloc", true, [] { std::free(Escaped(std::calloc(3, 8))); }},
    {"realloc of nothing", true, [] { std::free(Escaped(std::realloc(nullptr, 24))); }},
    {"aligned_alloc", true, [] { std::free(Escaped(std::aligned_alloc(64, 128))); }},
    {"posix_memalign", true,
     [] {
       void* p = nullptr;
       if (posix_memalign(&p, 64, 100) == 0) std::free(Escaped(p));
     }},
};

class CountingAllocatorTest : public ::testing::TestWithParam<Case> {};

TEST_P(CountingAllocatorTest, CountsOneAllocationPerCall) {
  const Case& c = GetParam();
  const long before = Allocations();
  c.takeAndFree();
  const long expected = c.cFunction && !kCountsMalloc ? 0 : 1;
  EXPECT_EQ(Allocations() - before, expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(EveryFunction, CountingAllocatorTest, ::testing::ValuesIn(kCases),
                         engine::testing::NameField{});

TEST(CountingAllocatorBlocksTest, AlignedFormsHonourTheAlignment) {
  auto* one = new Wide;
  auto* many = new Wide[3];
  void* c = std::aligned_alloc(256, 512);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(one) % 64, 0u);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(many) % 64, 0u);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(c) % 256, 0u);
  delete one;
  delete[] many;
  std::free(c);
}

TEST(CountingAllocatorBlocksTest, ReallocGrowingCountsAndShrinkingToNothingDoesNot) {
  if (!kCountsMalloc) GTEST_SKIP() << "the C functions belong to the sanitizer here";
  void* p = Escaped(std::malloc(8));
  long before = Allocations();
  p = Escaped(std::realloc(p, 4096));
  EXPECT_EQ(Allocations() - before, 1);
  before = Allocations();
  p = std::realloc(p, 0);  // frees the block
  EXPECT_EQ(Allocations() - before, 0);
  std::free(p);
}

TEST(CountingAllocatorBlocksTest, RefusedPosixMemalignCountsNothingAndSaysWhy) {
  // A sanitizer reports a bad alignment as a fault instead; only our own form is checked.
  if (!kCountsMalloc) GTEST_SKIP() << "the C functions belong to the sanitizer here";
  void* p = nullptr;
  const long before = Allocations();
  EXPECT_EQ(posix_memalign(&p, 3, 16), EINVAL);
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(Allocations() - before, 0);
}

TEST(CountingAllocatorBlocksTest, ReplacedMallocKeepsTheOneGlibcHeap) {
#if defined(ORCHARD_COUNTS_MALLOC)
  // glibc's own functions (usable size, strdup inside libc) work on blocks of the counted ones.
  void* p = Escaped(std::malloc(100));
  EXPECT_GE(malloc_usable_size(p), 100u);
  std::free(p);
  const long before = Allocations();
  char* copy = Escaped(strdup("inside libc"));
  EXPECT_EQ(Allocations() - before, 1);
  std::free(copy);
#else
  GTEST_SKIP() << "malloc is not replaced here";
#endif
}

}  // namespace
