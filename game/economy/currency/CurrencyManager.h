#pragma once
// The scene's currencies: finds one by key and changes its balance, raising the entry's events
// after every change. One per scene, reached as CurrencyManager::Main.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/economy/currency/Currency.h"

namespace TorvaskAssets::CurrencySystem {

using UpdateEventInt = engine::Event<int>;

// A currency with the scene's event lists for it.
struct GameCurrency {
  Currency currency;
  UpdateEventInt OnValueChange;  // the new balance
  engine::Event<> OnValueSet;
  engine::Event<> OnValueIncrease;
  engine::Event<> OnValueDecrease;

  template <class V>
  void Visit(V&& v) {
    v("currency", currency);
    v("OnValueChange", OnValueChange);
    v("OnValueSet", OnValueSet);
    v("OnValueIncrease", OnValueIncrease);
    v("OnValueDecrease", OnValueDecrease);
  }
};

class CurrencyManager : public engine::Component {
 public:
  static CurrencyManager* Main;

  // ---- scene fields ----
  std::vector<GameCurrency> gameCurrencies;

  std::string GetCurrencyName(std::string_view key) const;
  int GetCurrencyAmount(std::string_view key) const;
  std::string GetCurrencySprite(std::string_view key) const;
  engine::SceneObject* GetCurrencyTemplate(std::string_view key) const;

  void SetCurrencyAmount(std::string_view key, int amount);
  void RewardCurrency(std::string_view key, int reward);
  void DeductCurrency(std::string_view key, int deduction);
  // Deducts `price` when the balance covers it. `result` hears the outcome once, before this
  // returns; an unknown key is a refusal.
  void MakePurchase(std::string_view key, int price, const std::function<void(bool)>& result);

  // Rebuilds the list from `loaded`, in its order: an entry whose currency has the key of an
  // old entry keeps that entry's event lists; old entries not loaded are dropped.
  void LoadAllCurrencies(const std::vector<Currency>& loaded);
  // Raises OnValueChange with the balance as it is, for labels that open with a panel.
  void RefreshCurrency(const std::string& key);
  // For scene buttons, which pass one argument: "key:amount".
  void RewardCurrencyFromScene(const std::string& keyAndAmount);

  void Awake() override;
  void OnDestroy() override;

 private:
  // The entry with exactly this key; null, with an error naming the key, when there is none.
  GameCurrency* Find(std::string_view key, std::string_view operation);
  const GameCurrency* Find(std::string_view key, std::string_view operation) const;
  // Mends contradicting bounds and brings a stored balance outside them back inside.
  void CheckCurrencies();
};

}  // namespace TorvaskAssets::CurrencySystem
