#pragma once
// First-in first-out queue of idle items on a growing ring buffer: once it has grown to the
// pool's size, pushing and popping never allocate (a deque would, at every block boundary).
#include <cstddef>
#include <vector>

#include "engine/core/Ref.h"

class Item;

class ItemQueue {
 public:
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }

  void push(engine::Ref<Item> item);
  // The head, removed; none when empty.
  engine::Ref<Item> pop();
  // Entry i from the head, for inspection.
  const engine::Ref<Item>& at(std::size_t i) const { return ring_[(head_ + i) % ring_.size()]; }

 private:
  void Grow();

  std::vector<engine::Ref<Item>> ring_;
  std::size_t head_ = 0;
  std::size_t count_ = 0;
};
