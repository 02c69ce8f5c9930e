#pragma once
// The benchmark's copy of the game scene for a plan: the plan's customer pace, and at a larger
// scale more customers per stall, a hiring cap that admits the plan's workers, open ground west
// of the town (its west fence taken down) and copies of the factory groups on it.
#include <optional>
#include <string>
#include <vector>

#include "bench/game/TownPlan.h"

namespace townbench {

struct TownScene {
  std::string text;                       // the scene JSON
  std::vector<std::string> propertyKeys;  // the first town's registry keys ("tree0", ...)
  std::string townKey;                    // "town1"
};

// Reads `scenePath` and makes the plan's variant; nothing (with `error` set) when the scene
// is not the shape this benchmark knows (a missing registry, population or factory group).
std::optional<TownScene> MakeTownScene(const std::string& scenePath, const TownPlan& plan,
                                       std::string& error);

}  // namespace townbench
