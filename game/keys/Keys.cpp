/*
 * Builds the typed keys through which the game reaches its stored values. Each accessor pairs one
 * row of the key table with the parts that fill its placeholders, and the StoredKey constructor
 * turns the two into the finished name. The table's default is text, so int keys without a default
 * of their own take 0 from T{}.
 */
#include "game/keys/Keys.h"

namespace keys {

// The starting amount is known only at run time, so the caller supplies the default.
StoredKey<int> Cash(int initialAmount) {
  return {kCash, {}, initialAmount};
}
StoredKey<int> PlayerSpeedLevel() {
  return {kPlayerSpeedLevel, {}};
}
StoredKey<int> PlayerCapacityLevel() {
  return {kPlayerCapacityLevel, {}};
}
// Parts go in pattern order: "Oak" and "Mill" give "OakMill".
StoredKey<int> PropertyOwned(std::string_view townKey, std::string_view propertyKey) {
  return {kPropertyOwned, {townKey, propertyKey}};
}
StoredKey<int> CashDeposited(std::string_view pointKey) {
  return {kCashDeposited, {pointKey}};
}
StoredKey<int> CashierHired(std::string_view townKey) {
  return {kCashierHired, {townKey}};
}
StoredKey<int> LandConquered(std::string_view landKey) {
  return {kLandConquered, {landKey}};
}
StoredKey<int> FirstCash() {
  return {kFirstCash, {}};
}
StoredKey<int> Workers(std::string_view townKey) {
  return {kWorkers, {townKey}};
}
StoredKey<int> WorkersSpeedLevel(std::string_view townKey) {
  return {kWorkersSpeedLevel, {townKey}};
}
StoredKey<int> WorkersCapacityLevel(std::string_view townKey) {
  return {kWorkersCapacityLevel, {townKey}};
}
StoredKey<int> SuperWorker() {
  return {kSuperWorker, {}};
}
StoredKey<int> RunCount() {
  return {kRunCount, {}};
}
StoredKey<std::string> MusicToggle() {
  return {kMusicToggle, {}, std::string(kMusicToggle.fallback)};
}
StoredKey<std::string> SfxToggle() {
  return {kSfxToggle, {}, std::string(kSfxToggle.fallback)};
}

StoredKey<int> CurrencyBalance(std::string_view currencyKey) {
  return {kCurrencyBalance, {currencyKey}};
}
StoredKey<int> CharacterUnlocked(std::string_view characterKey) {
  return {kCharacterUnlocked, {characterKey}};
}

StoredKey<int> Tutorial() {
  return {kTutorial, {}};
}

}  // namespace keys
