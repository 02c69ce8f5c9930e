#pragma once
// The typed keys of the game's stored values, one accessor per row of the key table.
#include <string>
#include <string_view>

#include "game/keys/StoredKey.h"

namespace keys {

StoredKey<int> Cash(int initialAmount);
StoredKey<int> PlayerSpeedLevel();
StoredKey<int> PlayerCapacityLevel();
// The ownership flag of a town's facility: the town key followed by the property's key.
StoredKey<int> PropertyOwned(std::string_view townKey, std::string_view propertyKey);
// The deposits of a purchase point, under the point's own key prefix.
StoredKey<int> CashDeposited(std::string_view pointKey);
StoredKey<int> CashierHired(std::string_view townKey);
StoredKey<int> LandConquered(std::string_view landKey);
StoredKey<int> FirstCash();
// A town's hired workers and their levels, under the town key.
StoredKey<int> Workers(std::string_view townKey);
StoredKey<int> WorkersSpeedLevel(std::string_view townKey);
StoredKey<int> WorkersCapacityLevel(std::string_view townKey);
// Whether the one free super worker has been used, in any town.
StoredKey<int> SuperWorker();
StoredKey<int> RunCount();
// The settings panel's switches, "True" or "False"; written "True" at the first start.
StoredKey<std::string> MusicToggle();
StoredKey<std::string> SfxToggle();
// The balance of a package currency, by the currency's key.
StoredKey<int> CurrencyBalance(std::string_view currencyKey);
// A character's unlock flag, by the character's key (written through ExtraPrefs as a bool).
StoredKey<int> CharacterUnlocked(std::string_view characterKey);
// The tutorial's current level; it only grows, one per completed step.
StoredKey<int> Tutorial();

}  // namespace keys
