#pragma once
// Automation commands of the ads on screen, for every network alike: `ads` (what is loaded per
// network and format, the full-screen ad, the banners, the consent form), `ad close`,
// `ad fail [TEXT]` and `consent accept|decline`.
#include "app/automation/Automation.h"

namespace app {

void AddAdCommands(Automation& automation, engine::World& world);

}  // namespace app
