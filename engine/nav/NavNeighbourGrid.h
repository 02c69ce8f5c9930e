#pragma once
// A uniform grid over agent positions in (x, z), rebuilt every step without allocating once
// warm, for the crowd's neighbour queries. The cells are sorted row by row, so the 3 x 3 cells
// round a point are three runs of the item array.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

class NavNeighbourGrid {
 public:
  // Items are (index, position) pairs added between Begin and Finish, which sorts them into
  // cells of at least `cellSize`.
  void Begin(std::size_t expected);
  void Add(std::uint32_t index, const glm::vec3& position);
  void Finish(float cellSize);

  // Calls fn(index) for every item in the cells that the disc (p, range) touches; range must
  // not exceed the cell size given to Finish.
  template <class F>
  void ForEachNear(const glm::vec3& p, F&& fn) const {
    if (sorted_.empty()) return;
    const int cx = Column(p.x), cz = Row(p.z);
    const int x0 = std::max(cx - 1, 0), x1 = std::min(cx + 1, columns_ - 1);
    for (int z = std::max(cz - 1, 0); z <= std::min(cz + 1, rows_ - 1); ++z) {
      const std::uint32_t row = static_cast<std::uint32_t>(z * columns_);
      const std::uint32_t end = starts_[row + static_cast<std::uint32_t>(x1) + 1];
      for (std::uint32_t i = starts_[row + static_cast<std::uint32_t>(x0)]; i < end; ++i)
        fn(sorted_[i]);
    }
  }

 private:
  struct Item {
    std::uint32_t index;
    float x, z;
  };
  int Column(float x) const {
    return std::clamp(static_cast<int>((x - minX_) * inverseCell_), 0, columns_ - 1);
  }
  int Row(float z) const {
    return std::clamp(static_cast<int>((z - minZ_) * inverseCell_), 0, rows_ - 1);
  }

  float inverseCell_ = 1.0f;
  float minX_ = 0.0f, minZ_ = 0.0f;
  int columns_ = 1, rows_ = 1;
  std::vector<Item> items_;
  std::vector<std::uint32_t> cells_;  // per item: its cell
  std::vector<std::uint32_t> sorted_;
  std::vector<std::uint32_t> starts_;
};

}  // namespace engine
