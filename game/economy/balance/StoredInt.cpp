/*
 * Chooses between Prefs and memory_ on each read and write, depending on whether the world has a
 * store.
 */
#include "game/economy/balance/StoredInt.h"

#include "engine/store/Prefs.h"

int StoredInt::Get(const engine::World& world, const keys::StoredKey<int>& key) const {
  if (world.Get<engine::Prefs>()) return key.Get(world);
  return memory_.value_or(key.fallback());
}

void StoredInt::Set(engine::World& world, const keys::StoredKey<int>& key, int value) {
  if (world.Get<engine::Prefs>()) {
    key.Set(world, value);
  } else {
    memory_ = value;
  }
}

// Clears both places, so a later Get without a store returns the key's fallback.
void StoredInt::Delete(engine::World& world, const keys::StoredKey<int>& key) {
  key.Delete(world);
  memory_.reset();
}
