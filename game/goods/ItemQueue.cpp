/*
 * Keeps the queue in a ring: push writes at head_ + count_, pop reads at head_, and both wrap at
 * the ring's size.
 */
#include "game/goods/ItemQueue.h"

#include "game/goods/Item.h"

void ItemQueue::push(engine::Ref<Item> item) {
  // The ring starts empty, so this also runs before the first push and keeps the modulo below from
  // dividing by zero.
  if (count_ == ring_.size()) Grow();
  ring_[(head_ + count_) % ring_.size()] = std::move(item);
  ++count_;
}

engine::Ref<Item> ItemQueue::pop() {
  if (count_ == 0) return {};
  engine::Ref<Item> item = std::move(ring_[head_]);
  ring_[head_].reset();
  head_ = (head_ + 1) % ring_.size();
  --count_;
  return item;
}

void ItemQueue::Grow() {
  std::vector<engine::Ref<Item>> bigger(ring_.empty() ? 16 : ring_.size() * 2);
  // Unrolls the ring from its head: with 16 entries and head_ at 5, the last one, at index 4,
  // moves to index 15.
  for (std::size_t i = 0; i < count_; ++i)
    bigger[i] = std::move(ring_[(head_ + i) % ring_.size()]);
  ring_ = std::move(bigger);
  head_ = 0;
}
