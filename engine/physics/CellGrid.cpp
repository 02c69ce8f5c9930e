#include "engine/physics/CellGrid.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
bool Finite(const Bounds& b) {
  return std::isfinite(b.min.x) && std::isfinite(b.min.z) && std::isfinite(b.max.x) &&
         std::isfinite(b.max.z);
}
}  // namespace

CellGrid::CellGrid(float cellSize) {
  SetCellSize(cellSize);
}

void CellGrid::SetCellSize(float size) {
  cellSize_ = size > 0 && std::isfinite(size) ? size : kDefaultCellSize;
  inverse_ = 1.0f / cellSize_;
  Clear();
}

void CellGrid::Clear() {
  for (std::uint32_t slot : used_)
    table_[slot] = Slot{};
  used_.clear();
  entries_.clear();
  filed_.clear();
  oversized_.clear();
}

void CellGrid::Grow() {
  std::vector<Slot> old = std::move(table_);
  std::vector<std::uint32_t> oldUsed = std::move(used_);
  table_.assign(std::max<std::size_t>(64, old.size() * 2), Slot{});
  used_.clear();
  for (std::uint32_t slot : oldUsed) {
    std::size_t i = Find(old[slot].key);
    table_[i] = old[slot];
    used_.push_back(static_cast<std::uint32_t>(i));
  }
}

void CellGrid::AddToCell(std::uint64_t key, std::uint32_t item) {
  if ((used_.size() + 1) * 2 > table_.size()) Grow();
  std::size_t i = Find(key);
  Slot& slot = table_[i];
  if (slot.head == kNone) {
    slot.key = key;
    used_.push_back(static_cast<std::uint32_t>(i));
  }
  entries_.push_back({item, slot.head});
  slot.head = static_cast<std::uint32_t>(entries_.size() - 1);
}

void CellGrid::Insert(std::uint32_t item, const Bounds& box) {
  if (item >= boxes_.size()) boxes_.resize(item + 1);
  boxes_[item] = box;
  CellRange r = RangeOf(box);
  if (!Finite(box) || r.count() > kMaxCellsPerItem) {
    oversized_.push_back(item);
    return;
  }
  filed_.push_back(item);
  for (std::int32_t x = r.x0; x <= r.x1; ++x) {
    for (std::int32_t z = r.z0; z <= r.z1; ++z)
      AddToCell(Key(x, z), item);
  }
}

}  // namespace engine
