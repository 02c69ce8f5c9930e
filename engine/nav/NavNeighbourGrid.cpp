/*
 * Sorts agent indices into a uniform grid with a counting sort. Begin and Add only collect items;
 * Finish picks the cell size, counts the items per cell and writes the indices in cell order,
 * which is what ForEachNear reads. Until Finish runs, queries still see the previous contents.
 */
#include "engine/nav/NavNeighbourGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {
constexpr std::size_t kCellsPerItem = 4;  // more cells than that only cost clearing
}

void NavNeighbourGrid::Begin(std::size_t expected) {
  items_.clear();
  items_.reserve(expected);
}

void NavNeighbourGrid::Add(std::uint32_t index, const glm::vec3& position) {
  items_.push_back({index, position.x, position.z});
}

void NavNeighbourGrid::Finish(float cellSize) {
  // Cleared before the early return, so that a round without items leaves queries nothing to
  // visit.
  sorted_.clear();
  if (items_.empty()) return;
  float maxX = -std::numeric_limits<float>::max(), maxZ = maxX;
  minX_ = minZ_ = std::numeric_limits<float>::max();
  for (const Item& item : items_) {
    minX_ = std::min(minX_, item.x), maxX = std::max(maxX, item.x);
    minZ_ = std::min(minZ_, item.z), maxZ = std::max(maxZ, item.z);
  }
  // Sparse crowds get larger cells, so that the grid stays in proportion to the crowd.
  const double width = std::max(maxX - minX_, 0.0f), depth = std::max(maxZ - minZ_, 0.0f);
  const double budget = static_cast<double>(items_.size() * kCellsPerItem + 16);
  const float least = std::isfinite(cellSize) ? std::max(cellSize, 1e-3f) : 1.0f;
  // For 100 items on 1000 x 1000 the budget is 416 cells and the first size 49.0 gives about 458,
  // so one step to 61.3 settles on 17 x 17. The loop also handles items in a line, where the
  // square root is 0.
  double cell = std::max<double>(least, std::sqrt(width * depth / budget));
  while ((width / cell + 1) * (depth / cell + 1) > budget)
    cell *= 1.25;
  inverseCell_ = static_cast<float>(1.0 / cell);
  columns_ = static_cast<int>(width / cell) + 1;
  rows_ = static_cast<int>(depth / cell) + 1;

  const std::size_t cellCount =
      static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_);
  starts_.assign(cellCount + 1, 0);
  cells_.resize(items_.size());
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const auto c = static_cast<std::uint32_t>(Row(items_[i].z) * columns_ + Column(items_[i].x));
    cells_[i] = c;
    ++starts_[c + 1];
  }
  for (std::size_t c = 1; c < starts_.size(); ++c)
    starts_[c] += starts_[c - 1];
  sorted_.resize(items_.size());
  // Counting sort by cell, using the start offsets as write cursors and restoring them.
  for (std::size_t i = 0; i < items_.size(); ++i)
    sorted_[starts_[cells_[i]]++] = items_[i].index;
  // Each cursor now stands at its cell's end, the next cell's start. Counts 2, 0, 3 left 2, 2, 5,
  // 5; shifting from the back restores 0, 2, 2, 5.
  for (std::size_t c = starts_.size() - 1; c > 0; --c)
    starts_[c] = starts_[c - 1];
  starts_[0] = 0;
}

}  // namespace engine
