#pragma once
// Everything the automation protocol knows of a game run, on top of the built-in commands: the
// game commands (walkto, state), the store commands (prefs, prefs-set, prefs-delete), the game's
// inspectors, and `stick` moving every on-screen joystick.
#include "app/automation/Automation.h"

namespace app {

void InstallGameProtocol(Automation& automation, engine::World& world);

}  // namespace app
