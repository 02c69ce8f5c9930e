/*
 * Looks up currencies by key, changes their stored balances and raises the events of the entry
 * concerned. Awake publishes the shared instance and runs CheckCurrencies, which mends bounds and
 * balances before normal use. Each changing method follows the same path: Find, the Currency
 * operation, the specific event, then OnValueChange with the balance read back from the store. An
 * unknown key is logged by Find and changes nothing.
 */
#include "game/economy/currency/CurrencyManager.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace TorvaskAssets::CurrencySystem {

CurrencyManager* CurrencyManager::Main = nullptr;

void CurrencyManager::Awake() {
  Main = this;
  CheckCurrencies();
}

void CurrencyManager::OnDestroy() {
  if (Main == this) Main = nullptr;
}

// Raises no events while it corrects balances. Duplicate keys are only reported; the first entry
// wins because Find scans from the front.
void CurrencyManager::CheckCurrencies() {
  std::set<std::string> seen;
  for (GameCurrency& entry : gameCurrencies) {
    Currency& c = entry.currency;
    if (!seen.insert(c.key).second) {
      engine::Log::Error("CurrencyManager: more than one currency has the key \"" + c.key +
                         "\"; the first one is used");
    }
    // Must come before the clamp below, which needs minAmount <= maxAmount.
    if (c.Validate()) {
      engine::Log::Warning("CurrencyManager: the bounds of \"" + c.key + "\" contradicted each " +
                           "other; now " + std::to_string(c.minAmount) + ".." +
                           std::to_string(c.maxAmount));
    }
    const int stored = c.Amount(world());
    // A stored 0 with bounds 5..100 is raised to 5 and written back; a balance already within the
    // bounds is not written.
    const int held = std::clamp(stored, c.minAmount, c.maxAmount);
    if (held != stored) {
      engine::Log::Warning("CurrencyManager: the stored balance " + std::to_string(stored) +
                           " of \"" + c.key + "\" is outside " + std::to_string(c.minAmount) +
                           ".." + std::to_string(c.maxAmount) + "; kept at " +
                           std::to_string(held));
      c.SetAmountUnbounded(world(), held);
    }
  }
}

// `operation` only names the calling method in the log, so a wrong key can be traced to its use.
// The pointer refers into gameCurrencies and does not outlast a rebuild by LoadAllCurrencies.
const GameCurrency* CurrencyManager::Find(std::string_view key, std::string_view operation) const {
  for (const GameCurrency& entry : gameCurrencies) {
    if (entry.currency.key == key) return &entry;
  }
  engine::Log::Error("CurrencyManager." + std::string(operation) + ": no currency has the key \"" +
                     std::string(key) + "\"");
  return nullptr;
}

GameCurrency* CurrencyManager::Find(std::string_view key, std::string_view operation) {
  // Reuses the const search; casting const away is allowed here because this overload runs on a
  // non-const manager.
  return const_cast<GameCurrency*>(std::as_const(*this).Find(key, operation));
}

std::string CurrencyManager::GetCurrencyName(std::string_view key) const {
  const GameCurrency* entry = Find(key, "GetCurrencyName");
  return entry ? entry->currency.Name() : std::string();
}

int CurrencyManager::GetCurrencyAmount(std::string_view key) const {
  const GameCurrency* entry = Find(key, "GetCurrencyAmount");
  return entry ? entry->currency.Amount(world()) : 0;
}

std::string CurrencyManager::GetCurrencySprite(std::string_view key) const {
  const GameCurrency* entry = Find(key, "GetCurrencySprite");
  return entry ? entry->currency.Icon() : std::string();
}

engine::SceneObject* CurrencyManager::GetCurrencyTemplate(std::string_view key) const {
  const GameCurrency* entry = Find(key, "GetCurrencyTemplate");
  return entry ? entry->currency.modelTemplate.get() : nullptr;
}

void CurrencyManager::SetCurrencyAmount(std::string_view key, int amount) {
  GameCurrency* entry = Find(key, "SetCurrencyAmount");
  if (!entry) return;
  entry->currency.SetAmount(world(), amount);
  entry->OnValueSet.Invoke();
  // The balance is read back because the bounds may have altered the request: setting 150 with a
  // maximum of 100 reports 100.
  entry->OnValueChange.Invoke(entry->currency.Amount(world()));
}

void CurrencyManager::RewardCurrency(std::string_view key, int reward) {
  GameCurrency* entry = Find(key, "RewardCurrency");
  if (!entry) return;
  entry->currency.AwardAmount(world(), reward);
  entry->OnValueIncrease.Invoke();
  entry->OnValueChange.Invoke(entry->currency.Amount(world()));
}

void CurrencyManager::DeductCurrency(std::string_view key, int deduction) {
  GameCurrency* entry = Find(key, "DeductCurrency");
  if (!entry) return;
  entry->currency.DeductAmount(world(), deduction);
  entry->OnValueDecrease.Invoke();
  entry->OnValueChange.Invoke(entry->currency.Amount(world()));
}

// The callback, if given, is called once either way, with false for an unknown key as well as for
// too low a balance. On success it comes after the events, when the new balance is already stored.
// A price equal to the balance is accepted.
void CurrencyManager::MakePurchase(std::string_view key, int price,
                                   const std::function<void(bool)>& result) {
  GameCurrency* entry = Find(key, "MakePurchase");
  const bool paid = entry && entry->currency.Amount(world()) >= price;
  if (paid) {
    entry->currency.DeductAmount(world(), price);
    entry->OnValueDecrease.Invoke();
    entry->OnValueChange.Invoke(entry->currency.Amount(world()));
  }
  if (result) result(paid);
}

// Rebuilds the list in the order of `loaded`. An entry whose key was already present is moved
// over, which keeps its events and their listeners, and then receives the new currency data; a new
// key starts with empty events. Entries whose key is not in `loaded` are dropped, while their
// stored balances stay untouched.
void CurrencyManager::LoadAllCurrencies(const std::vector<Currency>& loaded) {
  std::vector<GameCurrency> rebuilt;
  rebuilt.reserve(loaded.size());
  for (const Currency& currency : loaded) {
    auto old = std::find_if(gameCurrencies.begin(), gameCurrencies.end(),
                            [&](const GameCurrency& e) { return e.currency.key == currency.key; });
    GameCurrency entry = old != gameCurrencies.end() ? std::move(*old) : GameCurrency{};
    entry.currency = currency;
    rebuilt.push_back(std::move(entry));
  }
  gameCurrencies = std::move(rebuilt);
}

// Raises OnValueChange without changing anything, for displays that need the current balance.
void CurrencyManager::RefreshCurrency(const std::string& key) {
  GameCurrency* entry = Find(key, "RefreshCurrency");
  if (entry) entry->OnValueChange.Invoke(entry->currency.Amount(world()));
}

void CurrencyManager::RewardCurrencyFromScene(const std::string& keyAndAmount) {
  // Splits at the last colon, so a key may contain colons itself: "a:b:5" rewards 5 to "a:b".
  const auto colon = keyAndAmount.rfind(':');
  int amount = 0;
  const char* first = keyAndAmount.data() + (colon == std::string::npos ? 0 : colon + 1);
  const char* last = keyAndAmount.data() + keyAndAmount.size();
  const auto [end, error] = std::from_chars(first, last, amount);
  // The whole rest must be a number: "gold:5x", "gold:" and a value too large for an int are
  // refused. The colon is tested separately because "50" alone would parse. A minus sign is
  // accepted, a plus sign is not.
  if (colon == std::string::npos || error != std::errc() || end != last) {
    engine::Log::Error("CurrencyManager.RewardCurrencyFromScene: \"" + keyAndAmount +
                       "\" is not \"key:amount\" with an int amount");
    return;
  }
  RewardCurrency(std::string_view(keyAndAmount).substr(0, colon), amount);
}

}  // namespace TorvaskAssets::CurrencySystem

using TorvaskAssets::CurrencySystem::CurrencyManager;

ORCHARD_REFLECT(CurrencyManager) {
  r.Field("gameCurrencies", &CurrencyManager::gameCurrencies);
  r.Method("RewardCurrencyFromScene", &CurrencyManager::RewardCurrencyFromScene);
  r.Method("RefreshCurrency", &CurrencyManager::RefreshCurrency);
}
