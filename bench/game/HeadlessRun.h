#pragma once
// Runs the real `orchard` program headless on a prepared town, as a player's machine or a CI
// job would, and measures the run from the outside.
#include <string>

#include "bench/game/GameTown.h"

namespace townbench {

struct HeadlessRun {
  int exitCode = -1;       // -1: could not be started
  double wallSeconds = 0;  // from spawning to its exit
  double cpuSeconds = 0;   // user and system time of the child
  std::string failure;     // why it could not be run, or ""
};

// `orchard --headless --seconds <seconds> --scene ... --data-dir ... --assets ...`, its output
// thrown away.
HeadlessRun RunOrchardHeadless(const std::string& orchard, const TownFiles& files, double seconds);

}  // namespace townbench
