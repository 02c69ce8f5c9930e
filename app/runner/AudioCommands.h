#pragma once
// The automation command `sounds [N]`: what the headless audio output heard (the latest N
// starts, and the starts of every known clip over the run) and the audio manager's switches.
#include "app/automation/Automation.h"

namespace app {

void AddAudioCommands(Automation& automation, engine::World& world);

}  // namespace app
