/*
 * Gathers the key specs of this namespace into one fixed, read-only table that callers can walk in
 * order. It stores pointers to the specs, not copies, and the function returns a view of it.
 */
#include "game/keys/KeyTable.h"

#include <array>

namespace keys {

std::span<const KeySpec* const> KeyTable() {
  // Static storage keeps the returned span valid after the call. The size must follow the list: a
  // nineteenth entry would not compile with 18, but removing one without lowering the number would
  // compile and leave a null pointer at the end.
  static constexpr std::array<const KeySpec*, 18> kTable{&kCash,
                                                         &kPlayerSpeedLevel,
                                                         &kPlayerCapacityLevel,
                                                         &kPropertyOwned,
                                                         &kCashDeposited,
                                                         &kCashierHired,
                                                         &kLandConquered,
                                                         &kFirstCash,
                                                         &kWorkers,
                                                         &kWorkersSpeedLevel,
                                                         &kWorkersCapacityLevel,
                                                         &kSuperWorker,
                                                         &kRunCount,
                                                         &kMusicToggle,
                                                         &kSfxToggle,
                                                         &kCurrencyBalance,
                                                         &kCharacterUnlocked,
                                                         &kTutorial};
  return kTable;
}

}  // namespace keys
