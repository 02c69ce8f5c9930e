#include "engine/core/FramePool.h"

#include <array>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define ORCHARD_FRAME_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORCHARD_FRAME_POOL_ASAN 1
#endif
#endif
#ifdef ORCHARD_FRAME_POOL_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace engine::FramePool {
namespace {

constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 32;  // frames up to 2 KiB are pooled

// Under AddressSanitizer a block waiting in its list is poisoned, so that a stopped routine's
// frame used after its release is reported as a use after free would be; a block handed out is
// usable for the frame's size only.
void Poison([[maybe_unused]] void* p, [[maybe_unused]] std::size_t size) {
#ifdef ORCHARD_FRAME_POOL_ASAN
  ASAN_POISON_MEMORY_REGION(p, size);
#endif
}

void Unpoison([[maybe_unused]] void* p, [[maybe_unused]] std::size_t size) {
#ifdef ORCHARD_FRAME_POOL_ASAN
  ASAN_UNPOISON_MEMORY_REGION(p, size);
#endif
}

struct Pool {
  std::array<std::vector<void*>, kClasses> free;
  ~Pool() {
    for (std::size_t c = 0; c < kClasses; ++c) {
      for (void* p : free[c]) {
        Unpoison(p, c * kGranule);
        ::operator delete(p);
      }
    }
  }
};

Pool& ThreadPool() {
  thread_local Pool pool;
  return pool;
}

std::size_t ClassOf(std::size_t size) {
  return (size + kGranule - 1) / kGranule;
}

}  // namespace

void* Allocate(std::size_t size) {
  const std::size_t c = ClassOf(size);
  if (c >= kClasses) return ::operator new(size);
  const std::size_t block = c * kGranule;
  auto& list = ThreadPool().free[c];
  void* p = nullptr;
  if (list.empty()) {
    p = ::operator new(block);
  } else {
    p = list.back();
    list.pop_back();
  }
  Unpoison(p, size);
  Poison(static_cast<char*>(p) + size, block - size);
  return p;
}

void Free(void* p, std::size_t size) {
  const std::size_t c = ClassOf(size);
  if (c >= kClasses) {
    ::operator delete(p);
    return;
  }
  Poison(p, c * kGranule);
  ThreadPool().free[c].push_back(p);
}

}  // namespace engine::FramePool
