#pragma once
// What a benchmark town holds: the game scene's first town with everything bought, at a scale.
// At scale k the town admits k times the scene's customers per stall and has the workers and
// factories given here.
#include <optional>
#include <string>

namespace townbench {

struct TownPlan {
  std::string name;
  int scale = 1;
  int workers = 10;
  // Factories in all: the scene's own four, plus copies of their groups on extra ground.
  int factories = 4;
  // Seconds between two customer releases; none: the scene's own pace. At the scene's pace
  // (one per 2.5 s) a trip is over before the next few come, so the town never fills up.
  std::optional<float> releaseEvery;
};

constexpr float kReleaseEveryFrame = 1.0f / 60.0f;

// The scene as shipped, everything bought: customers come at the scene's own pace.
inline TownPlan FirstTownAsShipped() {
  return {.name = "shipped", .scale = 1, .workers = 10, .factories = 4};
}

// Everything bought and the customers held at the town's cap.
inline TownPlan FullFirstTown() {
  return {
      .name = "1x", .scale = 1, .workers = 10, .factories = 4, .releaseEvery = kReleaseEveryFrame};
}

inline TownPlan TenfoldTown() {
  return {.name = "10x",
          .scale = 10,
          .workers = 100,
          .factories = 40,
          .releaseEvery = kReleaseEveryFrame};
}

}  // namespace townbench
