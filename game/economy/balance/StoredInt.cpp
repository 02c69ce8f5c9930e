#include "game/economy/balance/StoredInt.h"

#include "engine/store/Prefs.h"

int StoredInt::Get(const engine::World& world, const std::string& key, int defaultValue) const {
  if (const auto* prefs = world.Get<engine::Prefs>()) return prefs->GetInt(key, defaultValue);
  return memory_.value_or(defaultValue);
}

void StoredInt::Set(engine::World& world, const std::string& key, int value) {
  if (auto* prefs = world.Get<engine::Prefs>()) {
    prefs->SetInt(key, value);
  } else {
    memory_ = value;
  }
}

void StoredInt::Delete(engine::World& world, const std::string& key) {
  if (auto* prefs = world.Get<engine::Prefs>()) prefs->DeleteKey(key);
  memory_.reset();
}
