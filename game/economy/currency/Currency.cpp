/*
 * Applies a currency's bounds to a balance that lives in the store, which is why the setters can
 * be const. Awarding and deducting read the balance, compute in 64 bits, apply one bound and
 * finish in StoreSaturated.
 */
#include "game/economy/currency/Currency.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "game/keys/Keys.h"

namespace TorvaskAssets::CurrencySystem {

int Currency::Amount(const engine::World& world) const {
  return keys::CurrencyBalance(key).Get(world);
}

void Currency::SetAmountUnbounded(engine::World& world, int value) const {
  keys::CurrencyBalance(key).Set(world, value);
}

void Currency::StoreSaturated(engine::World& world, std::int64_t value) const {
  constexpr std::int64_t kLow = std::numeric_limits<int>::min();
  constexpr std::int64_t kHigh = std::numeric_limits<int>::max();
  if (value < kLow || value > kHigh) {
    value = std::clamp(value, kLow, kHigh);
    engine::Log::Warning("Currency \"" + key + "\": the balance left the int range; kept at " +
                         std::to_string(value));
  }
  SetAmountUnbounded(world, static_cast<int>(value));
}

void Currency::SetAmount(engine::World& world, int amount) const {
  // std::clamp requires low <= high, so the upper bound is raised to minAmount if needed: bounds
  // 10..5 act as 10..10.
  SetAmountUnbounded(world, std::clamp(amount, minAmount, std::max(minAmount, maxAmount)));
}

void Currency::AwardAmount(engine::World& world, int addition) const {
  const std::int64_t sum = std::int64_t{Amount(world)} + addition;
  StoreSaturated(world, sum > maxAmount ? maxAmount : sum);
}

void Currency::DeductAmount(engine::World& world, int deduction) const {
  const std::int64_t rest = std::int64_t{Amount(world)} - deduction;
  StoreSaturated(world, rest < minAmount ? minAmount : rest);
}

// The order matters, as each step relies on the one before: min -5, max -10 and initial 7 become
// 0, 0 and 0.
bool Currency::Validate() {
  const int oldMin = minAmount, oldMax = maxAmount, oldInitial = initialAmount;
  minAmount = std::max(minAmount, 0);
  maxAmount = std::max(maxAmount, minAmount);
  initialAmount = std::clamp(initialAmount, minAmount, maxAmount);
  return oldMin != minAmount || oldMax != maxAmount || oldInitial != initialAmount;
}

}  // namespace TorvaskAssets::CurrencySystem
