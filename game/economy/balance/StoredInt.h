#pragma once
// An int in the world's persistent store, read and written on every access so that nothing goes
// stale. Without a store (unit tests of other systems) the value lives in memory instead.
#include <optional>
#include <string>

#include "engine/core/World.h"
#include "game/keys/StoredKey.h"

class StoredInt {
 public:
  int Get(const engine::World& world, const keys::StoredKey<int>& key) const;
  void Set(engine::World& world, const keys::StoredKey<int>& key, int value);
  void Delete(engine::World& world, const keys::StoredKey<int>& key);

 private:
  std::optional<int> memory_;
};
