/*
 * Fills the player's upgrade panel and passes its button presses on to the player. Opening the
 * panel logs a visit and draws it. A press calls the player first and redraws afterwards from a
 * fresh FetchStatsLevel, so the panel keeps no copy of levels or prices that could go stale.
 */
#include "game/economy/panels/PlayerStats.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "game/economy/panels/PanelLabels.h"
#include "game/population/Player.h"
#include "game/services/FirebaseManager.h"

void PlayerStats::OnEnable() {
  if (auto* sink = TorvaskAssets::Firebase::FirebaseManager::Main) {
    sink->LogEvent("player_upgrades_visit");
  }
  UpdateUI();
}

void PlayerStats::UpdateUI() {
  if (!player) {
    engine::Log::Error("PlayerStats " + gameObject().Path() + ": no player to show");
    return;
  }
  // (capacity level + 1, speed level + 1, capacity price, speed price, rows)
  const auto [capacityLevel, speedLevel, capacityPrice, speedPrice, rows] =
      player->FetchStatsLevel();
  ShowLevel(capacityCount, capacityLevel);
  ShowLevel(speedCount, speedLevel);
  // A shown level of `rows` is the top of the table.
  ShowOffer(capacityButton, capacityButtonText, capacityLevel < rows, capacityLevel >= rows,
            capacityPrice);
  // With 5 rows, a shown level of 4 leaves the button on with its price, while 5 turns it off and
  // shows "MAX".
  ShowOffer(speedButton, speedButtonText, speedLevel < rows, speedLevel >= rows, speedPrice);
}

void PlayerStats::IncreaseSpeed() {
  // Without a player the press buys nothing, and UpdateUI then logs the missing reference.
  if (player) player->BlitzSpeed();
  UpdateUI();
}

void PlayerStats::IncreaseCapacity() {
  if (player) player->FarmersCarry();
  UpdateUI();
}

ORCHARD_REFLECT(PlayerStats) {
  r.Field("player", &PlayerStats::player);
  r.Field("speedButton", &PlayerStats::speedButton);
  r.Field("capacityButton", &PlayerStats::capacityButton);
  r.Field("speedButtonText", &PlayerStats::speedButtonText);
  r.Field("capacityButtonText", &PlayerStats::capacityButtonText);
  r.Field("speedCount", &PlayerStats::speedCount);
  r.Field("capacityCount", &PlayerStats::capacityCount);
  r.Method("UpdateUI", &PlayerStats::UpdateUI);
  r.Method("IncreaseSpeed", &PlayerStats::IncreaseSpeed);
  r.Method("IncreaseCapacity", &PlayerStats::IncreaseCapacity);
}
