#pragma once
// Automation commands that know the game: `walkto REF` steers the player by joystick along a
// navigation path, and `state` prints the game's state as one line.
#include "app/automation/Automation.h"

namespace app {

void AddGameCommands(Automation& automation, engine::World& world);

}  // namespace app
