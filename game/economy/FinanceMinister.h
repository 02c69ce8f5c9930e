#pragma once
// The game's single cash balance. Stand-in: an in-memory balance, not yet persisted or broadcast.
#include "engine/core/Component.h"

class FinanceMinister : public engine::Component {
 public:
  // The shared instance, set at creation.
  static FinanceMinister* Main;

  int inititalAmount = 0;

  int Cash() const { return cash_; }
  void SetCash(int value) { cash_ = value; }
  // False (and nothing changes) when the balance is below `amount`.
  bool Purchase(int amount);
  void Credit(int amount);
  // Never goes below zero.
  void Debit(int amount);
  void OverWrite(int newValue);

  void Awake() override;
  void OnDestroy() override;

 private:
  int cash_ = 0;
};
