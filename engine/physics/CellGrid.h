#pragma once
// The broadphase: a uniform grid over the ground plane (x, z) that files boxes by the cells they
// cover, so finding what a box touches costs about the number of its neighbours, not of all
// boxes. Boxes covering very many cells are kept aside and tested against everything. The grid
// is kept up to date item by item: an item that stays in its cells only has its box replaced.
// Iteration order depends only on the items' numbers, never on the history of moves, so runs
// are reproducible: cells in x then z order, within a cell the highest number first, then the
// oversized items in ascending order.
#include <algorithm>
#include <array>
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
  // Files `box` as `item` (callers number their items densely from 0) with a tag of the
  // caller's; an item already filed is moved instead.
  void Insert(std::uint32_t item, const Bounds& box, std::uint8_t tag = 0);
  void Remove(std::uint32_t item);
  // The item's new box; refiled only when it covers other cells than before.
  void Move(std::uint32_t item, const Bounds& box);
  // Files the item `from` as `to` (a number not in use) with the same box.
  void Renumber(std::uint32_t from, std::uint32_t to);
  bool Contains(std::uint32_t item) const {
    return item < records_.size() && records_[item].where != Where::Absent;
  }
  std::size_t size() const { return count_; }
  std::uint8_t tag(std::uint32_t item) const { return records_[item].tag; }

  // fn(item) once for every filed item whose box intersects `box`.
  template <class Fn>
  void ForEachNear(const Bounds& box, Fn&& fn) const;

 private:
  static constexpr std::uint32_t kNone = 0xffffffffu;
  struct Slot {
    std::uint64_t key = 0;
    std::uint32_t head = kNone;  // first entry of the cell's chain
    bool occupied = false;       // cells stay in the table, maybe empty, until it is compacted
  };
  // An item's place in one cell, with a copy of its box so a search reads only the chain.
  struct Entry {
    Bounds box;
    std::uint32_t item;
    std::uint32_t next;
    bool oneCell;  // the item covers this cell only, so no other cell reports it
  };
  struct CellRange {
    std::int32_t x0, x1, z0, z1;
    std::int64_t count() const { return std::int64_t(x1 - x0 + 1) * std::int64_t(z1 - z0 + 1); }
    bool operator==(const CellRange&) const = default;
    bool single() const { return x0 == x1 && z0 == z1; }
  };
  enum class Where : std::uint8_t { Absent, Cells, Oversized };
  struct Record {
    Bounds box;
    CellRange range{};
    Where where = Where::Absent;
    std::uint8_t tag = 0;
    std::uint8_t entryCount = 0;
    std::array<std::uint32_t, kMaxCellsPerItem> entries{};  // its entry in each of its cells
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
    while (table_[i].occupied && table_[i].key != key)
      i = (i + 1) & mask;
    return i;
  }
  std::uint32_t Head(std::uint64_t key) const {
    return table_.empty() ? kNone : table_[Find(key)].head;
  }
  Where Placement(const Bounds& box, const CellRange& range) const;
  void File(std::uint32_t item);    // into the cells or the oversized list, by its record
  void Unfile(std::uint32_t item);  // out of them
  std::uint32_t AddToCell(std::uint64_t key, std::uint32_t item);  // the entry made
  void RemoveFromCell(std::uint64_t key, std::uint32_t item);
  std::uint32_t NewEntry(std::uint32_t item, std::uint32_t next);
  void Grow();
  void CompactIfSparse();

  float cellSize_;
  float inverse_;
  std::vector<Slot> table_;          // open addressing, size a power of two
  std::vector<std::uint32_t> used_;  // occupied slots in the order they were taken
  std::vector<Entry> entries_;
  std::uint32_t freeEntries_ = kNone;  // chain of unused entries
  std::size_t liveEntries_ = 0;
  std::vector<Record> records_;           // by item
  std::vector<std::uint32_t> oversized_;  // ascending
  std::size_t count_ = 0;
};

template <class Fn>
void CellGrid::ForEachNear(const Bounds& box, Fn&& fn) const {
  CellRange r = RangeOf(box);
  if (r.count() > kMaxCellsPerItem) {
    for (std::uint32_t item = 0; item < records_.size(); ++item) {
      const Record& rec = records_[item];
      if (rec.where == Where::Cells && box.Intersects(rec.box)) fn(item);
    }
  } else if (!table_.empty()) {
    const bool oneCell = r.single();
    for (std::int32_t x = r.x0; x <= r.x1; ++x) {
      for (std::int32_t z = r.z0; z <= r.z1; ++z) {
        std::uint64_t key = Key(x, z);
        for (std::uint32_t e = Head(key); e != kNone; e = entries_[e].next) {
          const Entry& entry = entries_[e];
          if (!box.Intersects(entry.box)) continue;
          // Met in several cells only when both span several; reported from one of them.
          if (oneCell || entry.oneCell || CornerKey(box, entry.box) == key) fn(entry.item);
        }
      }
    }
  }
  for (std::uint32_t item : oversized_) {
    if (box.Intersects(records_[item].box)) fn(item);
  }
}

}  // namespace engine
