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
  std::size_t n = transparent.size();
  for (const auto& list : opaque)
    n += list.size();
  return n;
}

}  // namespace frontend
