/*
 * Files boxes into hashed cells of the (x, z) plane and keeps them current as items move. records_
 * says where each item is, and table_ maps a cell to the head of a chain in entries_, linked by
 * index. Insert and Move fill in the record first, then File reads it to make the entries. Unfile
 * reads the same record, so it must run before the range or placement changes. Clear empties
 * records_ too, so refiling everything first moves the records out.
 */
#include "engine/physics/CellGrid.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// y is not tested, as cells span x and z only.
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
  std::vector<Record> kept = std::move(records_);
  Clear();
  for (std::uint32_t item = 0; item < kept.size(); ++item) {
    if (kept[item].where != Where::Absent) Insert(item, kept[item].box, kept[item].tag);
  }
}

void CellGrid::Clear() {
  // Resets just the taken slots and keeps the table's size, so refiling need not grow it again.
  for (std::uint32_t slot : used_)
    table_[slot] = Slot{};
  used_.clear();
  entries_.clear();
  freeEntries_ = kNone;
  liveEntries_ = 0;
  records_.clear();
  oversized_.clear();
  count_ = 0;
}

CellGrid::Where CellGrid::Placement(const Bounds& box, const CellRange& range) const {
  // The limit is also the length of Record::entries: 4 by 4 cells fit in it, 5 by 4 make the item
  // oversized.
  return !Finite(box) || range.count() > kMaxCellsPerItem ? Where::Oversized : Where::Cells;
}

void CellGrid::Insert(std::uint32_t item, const Bounds& box, std::uint8_t tag) {
  if (Contains(item)) {
    records_[item].tag = tag;
    Move(item, box);
    return;
  }
  if (item >= records_.size()) records_.resize(item + 1);
  Record& rec = records_[item];
  rec.tag = tag;
  rec.box = box;
  rec.range = RangeOf(box);
  rec.where = Placement(box, rec.range);
  File(item);
  ++count_;
}

void CellGrid::Remove(std::uint32_t item) {
  if (!Contains(item)) return;
  Unfile(item);
  records_[item].where = Where::Absent;
  --count_;
  CompactIfSparse();
}

void CellGrid::Move(std::uint32_t item, const Bounds& box) {
  if (!Contains(item)) {
    Insert(item, box);
    return;
  }
  Record& rec = records_[item];
  CellRange range = RangeOf(box);
  Where where = Placement(box, range);
  if (where == rec.where && (where == Where::Oversized || range == rec.range)) {
    rec.box = box;
    // Searches test the box copies in the entries, so these are updated too; an oversized item has
    // none.
    for (std::uint8_t i = 0; i < rec.entryCount; ++i)
      entries_[rec.entries[i]].box = box;
    return;
  }
  Unfile(item);
  rec.box = box;
  rec.range = range;
  rec.where = where;
  File(item);
  CompactIfSparse();
}

void CellGrid::Renumber(std::uint32_t from, std::uint32_t to) {
  if (from == to || !Contains(from) || Contains(to)) return;
  // Entries hold the item number and chains are sorted by it, so the item is refiled under the new
  // one.
  Unfile(from);
  if (to >= records_.size()) records_.resize(to + 1);
  records_[to] = records_[from];
  records_[from].where = Where::Absent;
  File(to);
}

void CellGrid::File(std::uint32_t item) {
  Record& rec = records_[item];
  rec.entryCount = 0;
  if (rec.where == Where::Oversized) {
    oversized_.insert(std::lower_bound(oversized_.begin(), oversized_.end(), item), item);
    return;
  }
  for (std::int32_t x = rec.range.x0; x <= rec.range.x1; ++x) {
    for (std::int32_t z = rec.range.z0; z <= rec.range.z1; ++z) {
      std::uint32_t e = AddToCell(Key(x, z), item);
      records_[item].entries[records_[item].entryCount++] = e;
    }
  }
}

void CellGrid::Unfile(std::uint32_t item) {
  const Record& rec = records_[item];
  if (rec.where == Where::Oversized) {
    auto it = std::lower_bound(oversized_.begin(), oversized_.end(), item);
    if (it != oversized_.end() && *it == item) oversized_.erase(it);
    return;
  }
  for (std::int32_t x = rec.range.x0; x <= rec.range.x1; ++x) {
    for (std::int32_t z = rec.range.z0; z <= rec.range.z1; ++z)
      RemoveFromCell(Key(x, z), item);
  }
}

std::uint32_t CellGrid::NewEntry(std::uint32_t item, std::uint32_t next) {
  ++liveEntries_;
  const Record& rec = records_[item];
  Entry entry{rec.box, item, next, rec.range.single()};
  // In a free entry next links the free chain, so it is read before the entry is overwritten.
  if (freeEntries_ != kNone) {
    std::uint32_t e = freeEntries_;
    freeEntries_ = entries_[e].next;
    entries_[e] = entry;
    return e;
  }
  entries_.push_back(entry);
  return static_cast<std::uint32_t>(entries_.size() - 1);
}

// Chains are kept in descending item order, the order a rebuild in ascending order gives.
std::uint32_t CellGrid::AddToCell(std::uint64_t key, std::uint32_t item) {
  // At most half the slots are taken, so Find always meets a free one; with 32 of 64 taken, the
  // next call grows the table. Growing moves slots, so it comes before Find.
  if (table_.empty() || (used_.size() + 1) * 2 > table_.size()) Grow();
  std::size_t i = Find(key);
  Slot& slot = table_[i];
  if (!slot.occupied) {
    slot.key = key;
    slot.occupied = true;
    used_.push_back(static_cast<std::uint32_t>(i));
  }
  std::uint32_t previous = kNone, next = slot.head;
  while (next != kNone && entries_[next].item > item) {
    previous = next;
    next = entries_[next].next;
  }
  // NewEntry can reallocate entries_, which is why the place in the chain is held as an index, not
  // a pointer.
  std::uint32_t e = NewEntry(item, next);
  (previous == kNone ? slot.head : entries_[previous].next) = e;
  return e;
}

void CellGrid::RemoveFromCell(std::uint64_t key, std::uint32_t item) {
  if (table_.empty()) return;
  Slot& slot = table_[Find(key)];
  if (!slot.occupied) return;
  // link points at whatever leads to the entry, the head or the previous entry's next, so both
  // unlink alike.
  for (std::uint32_t* link = &slot.head; *link != kNone; link = &entries_[*link].next) {
    std::uint32_t e = *link;
    if (entries_[e].item != item) continue;
    *link = entries_[e].next;
    entries_[e].next = freeEntries_;
    freeEntries_ = e;
    --liveEntries_;
    return;
  }
}

void CellGrid::Grow() {
  std::vector<Slot> old = std::move(table_);
  std::vector<std::uint32_t> oldUsed = std::move(used_);
  // Sizes go 64, 128, 256: Find's mask needs a power of two. Chains stay valid, as only slots
  // move.
  table_.assign(std::max<std::size_t>(64, old.size() * 2), Slot{});
  used_.clear();
  for (std::uint32_t slot : oldUsed) {
    std::size_t i = Find(old[slot].key);
    table_[i] = old[slot];
    used_.push_back(static_cast<std::uint32_t>(i));
  }
}

// Cells that emptied stay in the table; once most of it is empty cells (things that wandered
// over a large area), the grid is refiled from its records so the table stops growing.
void CellGrid::CompactIfSparse() {
  // With 300 live entries the bound is 4 * 364 = 1456 used cells; with few, the 1024 applies.
  if (used_.size() < 1024 || used_.size() < 4 * (liveEntries_ + 64)) return;
  std::vector<Record> kept = std::move(records_);
  Clear();
  for (std::uint32_t item = 0; item < kept.size(); ++item) {
    if (kept[item].where != Where::Absent) Insert(item, kept[item].box, kept[item].tag);
  }
}

}  // namespace engine
