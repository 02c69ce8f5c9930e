#pragma once
// The part of `state` about ads: per format the ads manager's main and fallback network, what
// each holds loaded and which network's ad of that format is on screen; and the game manager's
// interstitial break.
#include "app/automation/Automation.h"

namespace app {

engine::Json AdsState(engine::World& world);

}  // namespace app
