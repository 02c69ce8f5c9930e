/*
 * Turns a scene object's awakening into an open request on its world's console host.
 */
#include "sdk/console/LogConsole.h"

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "sdk/console/ConsoleHost.h"

namespace sdk::console {

void LogConsole::Awake() {
  ConsoleHost::Of(world()).RequestOpen();
}

ORCHARD_REFLECT_NAMED(LogConsole, "LogConsole") {}

}  // namespace sdk::console
