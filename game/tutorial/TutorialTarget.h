#pragma once
// The scene objects the tutorial points at or unlocks: a facility group by kind and index, or one
// of the single objects of the town.
#include <compare>
#include <string>

namespace tutorial {

enum class TargetKind {
  CounterTable,
  Tree,
  AppleStall,
  JuiceStall,
  JamStall,
  JuiceFactory,
  JamFactory,
  Cashier,
  Podium,
  WorkerUpgrades,
  PlayerUpgrades,
  FirstCustomer,
  SuperWorker,
  Player,
};

struct Target {
  TargetKind kind = TargetKind::CounterTable;
  int index = 0;  // for the facility arrays; 0 for the single objects
  auto operator<=>(const Target&) const = default;
};

// "trees[2]", "counterTable": the names the automation state and the logs use.
std::string TargetName(const Target& target);

}  // namespace tutorial
