#pragma once
// A hashed uniform grid over agent positions in (x, z), rebuilt every step without allocating
// once warm, for the crowd's neighbour queries.
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

class NavNeighbourGrid {
 public:
  // Cells of `cellSize`; items are (index, position) pairs added before Finish.
  void Begin(float cellSize, std::size_t expected);
  void Add(std::uint32_t index, const glm::vec3& position);
  void Finish();

  // Calls fn(index) for every item in the cells that the disc (p, range) touches; range must
  // not exceed the cell size.
  template <class F>
  void ForEachNear(const glm::vec3& p, F&& fn) const {
    if (buckets_.empty()) return;
    const int cx = CellOf(p.x), cz = CellOf(p.z);
    for (int z = cz - 1; z <= cz + 1; ++z) {
      for (int x = cx - 1; x <= cx + 1; ++x) {
        const std::uint32_t b = Bucket(x, z);
        for (std::uint32_t i = starts_[b]; i < starts_[b + 1]; ++i) {
          if (sorted_[i].cx == x && sorted_[i].cz == z) fn(sorted_[i].index);
        }
      }
    }
  }

 private:
  struct Item {
    std::uint32_t index;
    int cx, cz;
  };
  int CellOf(float v) const { return static_cast<int>(std::floor(v * inverseCell_)); }
  std::uint32_t Bucket(int x, int z) const {
    auto h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(z) * 19349663u;
    return h & mask_;
  }

  float inverseCell_ = 1.0f;
  std::uint32_t mask_ = 0;
  std::vector<Item> items_;
  std::vector<Item> sorted_;
  std::vector<std::uint32_t> starts_;
  std::vector<std::uint32_t> buckets_;  // per item: its bucket
};

}  // namespace engine
