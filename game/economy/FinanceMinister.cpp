/*
 * Keeps the cash balance in a plain member, set from inititalAmount in Awake, and changes it
 * through SetCash. Main points at the instance that woke last.
 */
#include "game/economy/FinanceMinister.h"

#include "engine/core/Registry.h"

FinanceMinister* FinanceMinister::Main = nullptr;

void FinanceMinister::Awake() {
  Main = this;
  cash_ = inititalAmount;
}

void FinanceMinister::OnDestroy() {
  // A newer instance may have taken over Main, so only its current holder clears it.
  if (Main == this) Main = nullptr;
}

bool FinanceMinister::Purchase(int amount) {
  if (Cash() < amount) return false;
  SetCash(Cash() - amount);
  return true;
}

void FinanceMinister::Credit(int amount) {
  SetCash(Cash() + amount);
}

// With a balance of 30, a debit of 50 leaves 0.
void FinanceMinister::Debit(int amount) {
  SetCash(amount < Cash() ? Cash() - amount : 0);
}

void FinanceMinister::OverWrite(int newValue) {
  SetCash(newValue);
}

ORCHARD_REFLECT(FinanceMinister) {
  r.Field("inititalAmount", &FinanceMinister::inititalAmount);
  r.Method("Credit", &FinanceMinister::Credit);
  r.Method("Debit", &FinanceMinister::Debit);
  r.Method("OverWrite", &FinanceMinister::OverWrite);
}
