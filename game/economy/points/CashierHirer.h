#pragma once
// The purchase point that hires a town's cashier: once its price is paid in, the cashier flag is
// stored and the counter wakes its cashier.
#include <string>

#include "game/economy/points/PurchasePoint.h"
#include "game/keys/StoredKey.h"

class Counter;

class CashierHirer : public PurchasePoint {
 public:
  static constexpr const char* CASHIER_KEY = "town1Cashier";  // the first town's hire

  // ---- scene fields ----
  engine::Ref<Counter> counter;
  std::string cashierKey;  // prefix of this point's deposit key

  // The flag the counter reads: its town's key + "Cashier" ("town1Cashier" in the first town),
  // or CASHIER_KEY when the counter has no town.
  keys::StoredKey<int> HiredKey() const;
  // A hire stored in an earlier run: the point leaves the scene, as it did when it was paid.
  // Running it again changes nothing.
  void RestoreHire();

  void Start() override;

 protected:
  std::string PointKey() const override { return cashierKey; }
  // A hirer still on show after the hire takes no more cash.
  bool ForSale() const override;
  void CompleteDeal() override;

 private:
  void AwakenCashier();
};
