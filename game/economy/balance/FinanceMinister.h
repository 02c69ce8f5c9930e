#pragma once
// The game's single cash balance (one for all towns), kept in the persistent store under "cash"
// and read from it on every access; every change is published as decimal text.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/economy/balance/StoredInt.h"

class FinanceMinister : public engine::Component {
 public:
  static constexpr std::string_view CASH_KEY = keys::kCash.pattern;  // "cash"

  // The shared instance, set at creation.
  static FinanceMinister* Main;

  // ---- scene fields ----
  int inititalAmount = 0;                    // the balance before anything was stored
  engine::Event<std::string> cashBroadcast;  // at creation and after every change

  int Cash() const;
  // Stores the balance and publishes it.
  void SetCash(int value);
  // False (and nothing changes) when the balance is below `amount`; may leave 0.
  bool Purchase(int amount);
  // A balance that would pass the largest int stays there, with a warning.
  void Credit(int amount);
  // Never goes below zero.
  void Debit(int amount);
  void OverWrite(int newValue);

  void Awake() override;
  void OnDestroy() override;

 private:
  // Stores `value` clamped to what the balance can hold, warning when it had to clamp.
  void SetCashSaturated(std::int64_t value);

  StoredInt balance_;
};
