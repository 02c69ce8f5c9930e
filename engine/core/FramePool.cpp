#include "engine/core/FramePool.h"

#include <array>
#include <new>
#include <vector>

namespace engine::FramePool {
namespace {

constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 32;  // frames up to 2 KiB are pooled

struct Pool {
  std::array<std::vector<void*>, kClasses> free;
  ~Pool() {
    for (auto& list : free) {
      for (void* p : list)
        ::operator delete(p);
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
  std::size_t c = ClassOf(size);
  if (c >= kClasses) return ::operator new(size);
  auto& list = ThreadPool().free[c];
  if (!list.empty()) {
    void* p = list.back();
    list.pop_back();
    return p;
  }
  return ::operator new(c* kGranule);
}

void Free(void* p, std::size_t size) {
  std::size_t c = ClassOf(size);
  if (c >= kClasses) {
    ::operator delete(p);
    return;
  }
  ThreadPool().free[c].push_back(p);
}

}  // namespace engine::FramePool
