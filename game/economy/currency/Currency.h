#pragma once
// One named currency of the package: its bounds, icon and model, and its balance in the store
// under "Currency_" + key. The balance is read from the store on every access.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace TorvaskAssets::CurrencySystem {

class Currency {
 public:
  static constexpr std::string_view CURRENCY_KEY = "Currency_";

  // ---- asset fields ----
  std::string name;
  std::string key;
  int initialAmount = 0;
  int minAmount = 0;
  int maxAmount = 2147483647;
  std::string sprite;                              // icon, by sprite name
  engine::Ref<engine::SceneObject> modelTemplate;  // a 3D object for the currency

  const std::string& Name() const { return name; }
  const std::string& Key() const { return key; }
  const std::string& Icon() const { return sprite; }
  std::string CurrencyKey() const { return std::string(CURRENCY_KEY) + key; }

  // The stored balance, 0 when absent. Setting stores the value as it is, without bounds.
  int Amount(const engine::World& world) const;
  void SetAmountUnbounded(engine::World& world, int value) const;

  // Stores `amount` held within minAmount..maxAmount.
  void SetAmount(engine::World& world, int amount) const;
  // Adds, then holds the result at maxAmount; no lower bound.
  void AwardAmount(engine::World& world, int addition) const;
  // Subtracts, then holds the result at minAmount; no upper bound.
  void DeductAmount(engine::World& world, int deduction) const;

  // Bounds that contradict each other are mended: minAmount at least 0, maxAmount at least
  // minAmount, initialAmount between them. True when something had to change.
  bool Validate();

  template <class V>
  void Visit(V&& v) {
    v("name", name);
    v("key", key);
    v("initialAmount", initialAmount);
    v("minAmount", minAmount);
    v("maxAmount", maxAmount);
    v("sprite", sprite);
    v("modelTemplate", modelTemplate);
  }

 private:
  // Stores a wide result, saturated to the int range so that a sum never wraps.
  void StoreSaturated(engine::World& world, std::int64_t value) const;
};

}  // namespace TorvaskAssets::CurrencySystem
