#include "game/economy/balance/FinanceMinister.h"

#include "engine/core/Registry.h"

FinanceMinister* FinanceMinister::Main = nullptr;

void FinanceMinister::Awake() {
  Main = this;
  cashBroadcast.Invoke(std::to_string(Cash()));
}

void FinanceMinister::OnDestroy() {
  if (Main == this) Main = nullptr;
}

int FinanceMinister::Cash() const {
  return balance_.Get(world(), CASH_KEY, inititalAmount);
}

void FinanceMinister::SetCash(int value) {
  balance_.Set(world(), CASH_KEY, value);
  cashBroadcast.Invoke(std::to_string(value));
}

bool FinanceMinister::Purchase(int amount) {
  const int cash = Cash();
  if (cash < amount) return false;
  SetCash(cash - amount);
  return true;
}

void FinanceMinister::Credit(int amount) {
  SetCash(Cash() + amount);
}

void FinanceMinister::Debit(int amount) {
  const int cash = Cash();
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
