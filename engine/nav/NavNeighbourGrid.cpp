#include "engine/nav/NavNeighbourGrid.h"

#include <algorithm>
#include <cmath>

namespace engine {

void NavNeighbourGrid::Begin(float cellSize, std::size_t expected) {
  inverseCell_ = 1.0f / std::max(cellSize, 1e-3f);
  std::uint32_t size = 16;
  while (size < expected * 2)
    size <<= 1;
  mask_ = size - 1;
  items_.clear();
  buckets_.clear();
  starts_.assign(size + 1, 0);
}

void NavNeighbourGrid::Add(std::uint32_t index, const glm::vec3& position) {
  Item item{index, CellOf(position.x), CellOf(position.z)};
  items_.push_back(item);
  buckets_.push_back(Bucket(item.cx, item.cz));
  ++starts_[buckets_.back() + 1];
}

void NavNeighbourGrid::Finish() {
  for (std::size_t b = 1; b < starts_.size(); ++b)
    starts_[b] += starts_[b - 1];
  sorted_.resize(items_.size());
  // Counting sort by bucket, using the start offsets as write cursors and restoring them.
  for (std::size_t i = 0; i < items_.size(); ++i)
    sorted_[starts_[buckets_[i]]++] = items_[i];
  for (std::size_t b = starts_.size() - 1; b > 0; --b)
    starts_[b] = starts_[b - 1];
  starts_[0] = 0;
}

}  // namespace engine
