#pragma once
// Recycles coroutine frames by size class so that starting routines in steady play allocates
// nothing. Main thread only; each thread has its own pool.
#include <cstddef>

namespace engine::FramePool {

void* Allocate(std::size_t size);
void Free(void* p, std::size_t size);

}  // namespace engine::FramePool
