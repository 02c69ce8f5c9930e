/*
 * Empties the per-frame lists while keeping their memory, and adds up instances; blobs and
 * particles are in neither count, while the static batches, which Clear leaves alone, are in both.
 */
#include "frontend/render/RenderList.h"

namespace frontend {

void RenderList::Clear() {
  for (auto& list : opaque)
    list.clear();
  transparent.clear();
  blobs.clear();
  particles.clear();
  hasCamera = false;
  culled = 0;
}

std::size_t RenderList::InstanceCount() const {
  std::size_t n = transparent.size() + StaticInstanceCount();
  for (const auto& list : opaque)
    n += list.size();
  return n;
}

std::size_t RenderList::StaticInstanceCount() const {
  std::size_t n = 0;
  for (const auto& list : staticOpaque)
    n += list.size();
  return n;
}

}  // namespace frontend
