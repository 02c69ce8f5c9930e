#pragma once
// What `inspect` adds for the game's own components: the slots of every stack ("items") and the
// crowd and kind of every facility.
#include "app/automation/Automation.h"

namespace app {

void AddGameInspectors(Automation& automation);

}  // namespace app
