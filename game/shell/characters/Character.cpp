/*
 * Reads and writes one character's unlock flag through ExtraPrefs; without a store, characters not
 * initially available read as locked.
 */
#include "game/shell/characters/Character.h"

#include "engine/core/Log.h"
#include "engine/store/Prefs.h"
#include "game/package/ExtraPrefs.h"

namespace TorvaskAssets::CharacterSelectionSystem {

bool Character::Available(const engine::World& world) const {
  if (initiallyAvailable) return true;
  const engine::Prefs* prefs = world.Get<engine::Prefs>();
  if (!prefs) return false;
  // ExtraPrefs is built on a mutable Prefs, while a const world gives a const one; the cast
  // bridges that for this read.
  return ExtraPrefs(const_cast<engine::Prefs&>(*prefs)).GetBool(StoredKey());
}

void Character::SetAvailable(engine::World& world, bool value) const {
  engine::Prefs* prefs = world.Get<engine::Prefs>();
  if (!prefs) {
    engine::Log::Warning("Character \"" + key + "\": no store; the unlock is not kept");
    return;
  }
  ExtraPrefs(*prefs).SetBool(StoredKey(), value);
}

}  // namespace TorvaskAssets::CharacterSelectionSystem
