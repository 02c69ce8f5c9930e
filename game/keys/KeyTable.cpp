#include "game/keys/KeyTable.h"

#include <array>

namespace keys {

std::span<const KeySpec* const> KeyTable() {
  static constexpr std::array<const KeySpec*, 12> kTable{
      &kCash,          &kPlayerSpeedLevel,  &kPlayerCapacityLevel,  &kPropertyOwned,
      &kCashDeposited, &kCashierHired,      &kLandConquered,        &kFirstCash,
      &kWorkers,       &kWorkersSpeedLevel, &kWorkersCapacityLevel, &kSuperWorker};
  return kTable;
}

}  // namespace keys
