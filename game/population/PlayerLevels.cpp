// The player's persistent levels, their prices and purchases, and the values derived from them.
#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/economy/balance/FinanceMinister.h"
#include "game/keys/Keys.h"
#include "game/population/LevelPrice.h"
#include "game/population/Player.h"
#include "game/services/FirebaseManager.h"

namespace {

// Without a Firebase manager the event is dropped silently, so purchases work the same without
// analytics.
void LogAnalytics(const std::string& name) {
  if (auto* sink = TorvaskAssets::Firebase::FirebaseManager::Main) sink->LogEvent(name);
}

}  // namespace

int Player::SpeedLevel() const {
  return keys::PlayerSpeedLevel().Get(world());
}
void Player::SetSpeedLevel(int level) {
  keys::PlayerSpeedLevel().Set(world(), level);
}
int Player::CapacityLevel() const {
  return keys::PlayerCapacityLevel().Get(world());
}
void Player::SetCapacityLevel(int level) {
  keys::PlayerCapacityLevel().Set(world(), level);
}

// The price follows the stored level: with base 100, increment 50 and level 2 it is 200.
std::int32_t Player::SpeedPrice() const {
  return LevelPrice(speedPrice, speedIncrement, SpeedLevel());
}

std::int32_t Player::CapacityPrice() const {
  return LevelPrice(capacityPrice, capacityIncrement, CapacityLevel());
}

std::array<int, 5> Player::FetchStatsLevel() const {
  // Levels are stored from 0 and reported from 1. Callers read this array by position, so its
  // order must not change.
  return {CapacityLevel() + 1, SpeedLevel() + 1, CapacityPrice(), SpeedPrice(),
          static_cast<int>(playerLevels.size())};
}

const PlayerLevel* Player::Row(int level, std::string_view key) const {
  if (playerLevels.empty()) {
    engine::Log::Error("Player on " + gameObject().Path() + ": playerLevels has no rows");
    return nullptr;
  }
  const int last = static_cast<int>(playerLevels.size()) - 1;
  // With five rows and a stored level of 7, row 4 is used and the error names both numbers. The
  // stored level itself is left alone. The returned pointer goes into playerLevels and is valid
  // only until that vector changes.
  const int row = std::clamp(level, 0, last);
  if (row != level) {
    engine::Log::Error("Player on " + gameObject().Path() + ": stored \"" + std::string(key) +
                       "\" = " + std::to_string(level) + " has no row in playerLevels (" +
                       std::to_string(last + 1) + " rows); using row " + std::to_string(row));
  }
  return &playerLevels[static_cast<std::size_t>(row)];
}

void Player::EvaluateSpeed() {
  const PlayerLevel* row = Row(SpeedLevel(), SPEED_UPGRADE);
  // Without a row the previous speed and timings stay in force.
  if (!row) return;
  fetchPerSecond = row->fetchFrequency;
  fetchDuration = row->fetchDuration;
  releasePerSecond = row->releaseFrequency;
  releaseDuration = row->releaseDuration;
  // Both bonuses are taken from the level speed and do not compound: speed 5 with a boost of 20
  // percent gives 6 with one source and 7 with both.
  const float bonus = row->speed * speedBoost / 100;
  speed = row->speed + (speedBoosted ? bonus : 0.0f) + (scootyBoosted ? bonus : 0.0f);
}

void Player::EvaluateCapacity() {
  const PlayerLevel* row = Row(CapacityLevel(), CAPACITY_UPGRADE);
  if (!row) return;
  // Computed afresh from the level and the flags each time, so calling it again never adds a boost
  // twice.
  const int slots =
      row->capacity + (capacityBoosted ? capacityBoost : 0) + (scootyBoosted ? capacityBoost : 0);
  AdjustCapacity(slots);
  ReAdjustInventoryPositions();
}

void Player::BlitzSpeed() {
  // The purchase comes before the level rises, because SpeedPrice depends on the stored level;
  // raising it first would charge the following step's price.
  if (!FinanceMinister::Main || !FinanceMinister::Main->Purchase(SpeedPrice())) {
    NoMoreCash();
    return;
  }
  SetSpeedLevel(SpeedLevel() + 1);
  LogAnalytics("upgrade_player_speed_" + std::to_string(SpeedLevel()));
  // Applies the new row at once, keeping any running boost.
  EvaluateSpeed();
}

void Player::FarmersCarry() {
  if (!FinanceMinister::Main || !FinanceMinister::Main->Purchase(CapacityPrice())) {
    NoMoreCash();
    return;
  }
  SetCapacityLevel(CapacityLevel() + 1);
  LogAnalytics("upgrade_player_capacity_" + std::to_string(CapacityLevel()));
  EvaluateCapacity();
  // More slots can mean the stack is no longer full, so the label is refreshed after the capacity.
  MaxText();
}

void Player::NoMoreCash() {
  // The panel assigned in the scene wins over the shared instance; with neither, the refusal goes
  // unshown.
  TransitionManager* panel =
      transitionManager ? transitionManager.get() : TransitionManager::Instance;
  if (panel) panel->NoMoreCashTransition("Forward");
}
