#include "game/economy/points/CashierHirer.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/store/Prefs.h"
#include "game/estates/Counter.h"
#include "game/estates/RealEstateManager.h"

std::string CashierHirer::DepositKey() const {
  return cashierKey.empty() ? std::string() : cashierKey + CASH_KEY;
}

std::string CashierHirer::HiredKey() const {
  if (counter && counter->realEstateManager && !counter->realEstateManager->TownKey().empty()) {
    return counter->realEstateManager->TownKey() + "Cashier";
  }
  return CASHIER_KEY;
}

void CashierHirer::Start() {
  PurchasePoint::Start();
  RestoreHire();
}

void CashierHirer::RestoreHire() {
  if (!ForSale()) gameObject().SetActive(false);
}

bool CashierHirer::ForSale() const {
  const auto* prefs = world().Get<engine::Prefs>();
  return !prefs || prefs->GetInt(HiredKey(), 0) != 1;
}

void CashierHirer::CompleteDeal() {
  if (auto* prefs = world().Get<engine::Prefs>()) {
    prefs->SetInt(HiredKey(), 1);
  } else {
    engine::Log::Error("CashierHirer " + gameObject().Path() + ": no store; the hire is not kept");
  }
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
