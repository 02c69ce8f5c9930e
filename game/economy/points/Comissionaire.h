#pragma once
// The purchase point in front of a locked facility: the player pays its price into it over one
// or several visits, and the town's registry then unlocks the facility.
#include <string>

#include "game/economy/points/PurchasePoint.h"

class RealEstateManager;

class Comissionaire : public PurchasePoint {
 public:
  static constexpr int CASH_STACK_MULTIPLIER = kCashPerStep;

  // ---- scene fields ----
  engine::Ref<RealEstateManager> realEstateManager;

  // ---- state ----
  std::string preKey;  // the registry's key for this point, computed at start

  void Start() override;

 protected:
  std::string PointKey() const override { return preKey; }
  void CashSound(bool play) override;
  void CompleteDeal() override;
};
