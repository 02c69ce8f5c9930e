#pragma once
// The broadphase: a uniform grid over the ground plane (x, z) that files boxes by the cells they
// cover, so finding what a box touches costs about the number of its neighbours, not of all
// boxes. Boxes covering very many cells are kept aside and tested against everything.
// Iteration order depends only on insertion order, so runs are reproducible.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/physics/Bounds.h"

namespace engine {

class CellGrid {
 public:
  static constexpr float kDefaultCellSize = 4.0f;
  static constexpr int kMaxCellsPerItem = 16;

  explicit CellGrid(float cellSize = kDefaultCellSize);
  void SetCellSize(float size);
  float cellSize() const { return cellSize_; }

  void Clear();
  // Files `box` as `item` (callers number their items densely from 0).
  void Insert(std::uint32_t item, const Bounds& box);
  std::size_t size() const { return filed_.size() + oversized_.size(); }

  // fn(i, j) once for every pair of filed items whose boxes intersect.
  template <class Fn>
  void ForEachPair(Fn&& fn);
  // fn(item) once for every filed item whose box intersects `box`.
  template <class Fn>
  void ForEachNear(const Bounds& box, Fn&& fn) const;

 private:
  static constexpr std::uint32_t kNone = 0xffffffffu;
  struct Slot {
    std::uint64_t key = 0;
    std::uint32_t head = kNone;  // first entry of the cell's chain; kNone: slot unused
  };
  struct Entry {
    std::uint32_t item;
    std::uint32_t next;
  };
  struct CellRange {
    std::int32_t x0, x1, z0, z1;
    std::int64_t count() const { return std::int64_t(x1 - x0 + 1) * std::int64_t(z1 - z0 + 1); }
  };

  static constexpr float kCellLimit = 1 << 28;  // far enough for any scene, fits an int32

  std::int32_t CellOf(float coordinate) const {
    float cell = std::floor(coordinate * inverse_);
    return static_cast<std::int32_t>(std::clamp(cell, -kCellLimit, kCellLimit));
  }
  CellRange RangeOf(const Bounds& box) const {
    return {CellOf(box.min.x), CellOf(box.max.x), CellOf(box.min.z), CellOf(box.max.z)};
  }
  static std::uint64_t Key(std::int32_t x, std::int32_t z) {
    return (std::uint64_t(std::uint32_t(x)) << 32) | std::uint32_t(z);
  }
  std::uint64_t CornerKey(const Bounds& p, const Bounds& q) const {
    return Key(CellOf(std::max(p.min.x, q.min.x)), CellOf(std::max(p.min.z, q.min.z)));
  }
  // Slot index of key, or of the free slot where it would go.
  std::size_t Find(std::uint64_t key) const {
    // Full 64-bit mix: x and z live in separate halves of the key, and a plain multiply would
    // leave the low bits depending on z alone, piling whole rows into one probe run.
    std::uint64_t h = key;
    h = (h ^ (h >> 30)) * 0xbf58476d1ce4e5b9ull;
    h = (h ^ (h >> 27)) * 0x94d049bb133111ebull;
    h ^= h >> 31;
    std::size_t mask = table_.size() - 1;
    std::size_t i = static_cast<std::size_t>(h) & mask;
    while (table_[i].head != kNone && table_[i].key != key)
      i = (i + 1) & mask;
    return i;
  }
  std::uint32_t Head(std::uint64_t key) const {
    return table_.empty() ? kNone : table_[Find(key)].head;
  }
  void AddToCell(std::uint64_t key, std::uint32_t item);
  void Grow();

  float cellSize_;
  float inverse_;
  std::vector<Slot> table_;          // open addressing, size a power of two
  std::vector<std::uint32_t> used_;  // used slots in the order they were taken
  std::vector<Entry> entries_;
  std::vector<Bounds> boxes_;         // by item
  std::vector<std::uint32_t> filed_;  // items filed in cells
  std::vector<std::uint32_t> oversized_;
  std::vector<std::uint32_t> scratch_;  // one cell's items while pairing
};

template <class Fn>
void CellGrid::ForEachPair(Fn&& fn) {
  for (std::uint32_t slot : used_) {
    const Slot& cell = table_[slot];
    scratch_.clear();
    for (std::uint32_t e = cell.head; e != kNone; e = entries_[e].next) {
      scratch_.push_back(entries_[e].item);
    }
    for (std::size_t i = 0; i < scratch_.size(); ++i) {
      const Bounds& bi = boxes_[scratch_[i]];
      for (std::size_t j = i + 1; j < scratch_.size(); ++j) {
        const Bounds& bj = boxes_[scratch_[j]];
        // A pair sharing several cells is reported only from the cell holding the low corner
        // of the boxes' intersection.
        if (bi.Intersects(bj) && CornerKey(bi, bj) == cell.key) fn(scratch_[i], scratch_[j]);
      }
    }
  }
  for (std::size_t i = 0; i < oversized_.size(); ++i) {
    const Bounds& big = boxes_[oversized_[i]];
    for (std::size_t j = i + 1; j < oversized_.size(); ++j) {
      if (big.Intersects(boxes_[oversized_[j]])) fn(oversized_[i], oversized_[j]);
    }
    for (std::uint32_t item : filed_) {
      if (big.Intersects(boxes_[item])) fn(oversized_[i], item);
    }
  }
}

template <class Fn>
void CellGrid::ForEachNear(const Bounds& box, Fn&& fn) const {
  CellRange r = RangeOf(box);
  if (r.count() > kMaxCellsPerItem) {
    for (std::uint32_t item : filed_) {
      if (box.Intersects(boxes_[item])) fn(item);
    }
  } else {
    for (std::int32_t x = r.x0; x <= r.x1; ++x) {
      for (std::int32_t z = r.z0; z <= r.z1; ++z) {
        std::uint64_t key = Key(x, z);
        for (std::uint32_t e = Head(key); e != kNone; e = entries_[e].next) {
          const Bounds& b = boxes_[entries_[e].item];
          if (box.Intersects(b) && CornerKey(box, b) == key) fn(entries_[e].item);
        }
      }
    }
  }
  for (std::uint32_t item : oversized_) {
    if (box.Intersects(boxes_[item])) fn(item);
  }
}

}  // namespace engine
