#pragma once
// Automation commands of the outside services: `net` (connectivity as the game sees it, and
// switches for the platform's reachability and the simulated internet), `messaging` (a push
// token or message, as the service would send it) and `analytics` (the latest events).
#include "app/automation/Automation.h"

namespace app {

void AddServiceCommands(Automation& automation, engine::World& world);

}  // namespace app
