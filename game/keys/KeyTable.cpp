#include "game/keys/KeyTable.h"

#include <array>

namespace keys {

std::span<const KeySpec* const> KeyTable() {
  static constexpr std::array<const KeySpec*, 8> kTable{
      &kCash,          &kPlayerSpeedLevel, &kPlayerCapacityLevel, &kPropertyOwned,
      &kCashDeposited, &kCashierHired,     &kLandConquered,       &kFirstCash};
  return kTable;
}

}  // namespace keys
