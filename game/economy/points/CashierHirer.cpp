/*
 * Sells a cashier through the payment steps inherited from PurchasePoint and remembers the sale as
 * a stored flag of 1. ForSale reads that flag, so the same test ends the paying routine and lets
 * Start hide a point whose hire is already stored.
 */
#include "game/economy/points/CashierHirer.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "game/estates/Counter.h"
#include "game/estates/RealEstateManager.h"
#include "game/keys/Keys.h"

// Without a town the hire goes where the first town's counter looks.
keys::StoredKey<int> CashierHirer::HiredKey() const {
  if (counter && counter->realEstateManager && !counter->realEstateManager->TownKey().empty()) {
    return keys::CashierHired(counter->realEstateManager->TownKey());
  }
  return keys::CashierHired("town1");
}

void CashierHirer::Start() {
  PurchasePoint::Start();
  RestoreHire();
}

void CashierHirer::RestoreHire() {
  if (!ForSale()) gameObject().SetActive(false);
}

bool CashierHirer::ForSale() const {
  return HiredKey().Get(world()) != 1;
}

void CashierHirer::CompleteDeal() {
  // The flag is stored before the counter is woken, because the counter re-reads it then and would
  // otherwise still find no hire.
  HiredKey().Set(world(), 1);
  AwakenCashier();
  onDealDone.Invoke();
  ForgetDeposits();
}

// By name, so that any counter registering "AwakenTheCashier" re-reads the hired flag.
void CashierHirer::AwakenCashier() {
  if (!counter) {
    engine::Log::Error("CashierHirer " + gameObject().Path() + ": no counter to wake");
    return;
  }
  const engine::Component& target = *counter;
  const engine::TypeInfo* type = target.type();
  const engine::MethodInfo* method = type ? type->FindMethod("AwakenTheCashier") : nullptr;
  if (!method) {
    engine::Log::Warning("CashierHirer " + gameObject().Path() +
                         ": the counter has no AwakenTheCashier");
    // The hire is already stored by now, so only the wake-up is skipped: CompleteDeal still raises
    // its event and deletes the deposits.
    return;
  }
  method->call(*counter, {});
}

ORCHARD_REFLECT(CashierHirer) {
  r.Base<PurchasePoint>();
  r.Field("counter", &CashierHirer::counter);
  r.Field("cashierKey", &CashierHirer::cashierKey);
  r.Method("RestoreHire", &CashierHirer::RestoreHire);
}
