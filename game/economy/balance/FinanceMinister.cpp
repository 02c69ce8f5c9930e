/*
 * Every operation reads the balance through Cash and writes it through SetCash, which stores first
 * and then publishes, so a listener that reads Cash sees the new value. Purchase and Credit
 * compute in 64 bits and pass through SetCashSaturated on the way.
 */
#include "game/economy/balance/FinanceMinister.h"

#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "game/keys/Keys.h"

FinanceMinister* FinanceMinister::Main = nullptr;

void FinanceMinister::Awake() {
  Main = this;
  // Publishes the balance once without a change, so listeners already attached have something to
  // show.
  cashBroadcast.Invoke(std::to_string(Cash()));
}

void FinanceMinister::OnDestroy() {
  if (Main == this) Main = nullptr;
}

int FinanceMinister::Cash() const {
  return balance_.Get(world(), keys::Cash(inititalAmount));
}

void FinanceMinister::SetCash(int value) {
  balance_.Set(world(), keys::Cash(inititalAmount), value);
  cashBroadcast.Invoke(std::to_string(value));
}

// Takes a 64-bit value because the sum must be complete before it is checked: 2147483640 plus 20
// is 2147483660, which is kept at 2147483647.
void FinanceMinister::SetCashSaturated(std::int64_t value) {
  constexpr std::int64_t kMin = std::numeric_limits<int>::min();
  constexpr std::int64_t kMax = std::numeric_limits<int>::max();
  if (value < kMin || value > kMax) {
    value = value < kMin ? kMin : kMax;
    engine::Log::Warning("FinanceMinister: the balance is out of range; kept at " +
                         std::to_string(value));
  }
  SetCash(static_cast<int>(value));
}

bool FinanceMinister::Purchase(int amount) {
  const int cash = Cash();
  if (cash < amount) return false;
  SetCashSaturated(std::int64_t{cash} - amount);
  return true;
}

void FinanceMinister::Credit(int amount) {
  SetCashSaturated(std::int64_t{Cash()} + amount);
}

void FinanceMinister::Debit(int amount) {
  const int cash = Cash();
  // Comparing first keeps the balance from going negative: 30 less 50 gives 0.
  SetCash(amount < cash ? cash - amount : 0);
}

void FinanceMinister::OverWrite(int newValue) {
  SetCash(newValue);
}

ORCHARD_REFLECT(FinanceMinister) {
  r.Field("inititalAmount", &FinanceMinister::inititalAmount);
  r.Field("cashBroadcast", &FinanceMinister::cashBroadcast);
  r.Method("Purchase", &FinanceMinister::Purchase);
  r.Method("Credit", &FinanceMinister::Credit);
  r.Method("Debit", &FinanceMinister::Debit);
  r.Method("OverWrite", &FinanceMinister::OverWrite);
}
