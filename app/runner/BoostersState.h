#pragma once
// The `boosters` part of `state`: per track, whether the tracks began, what is placed, where,
// whether its popup is open and how much of its lifetime is left.
#include "app/automation/Automation.h"

namespace app {

engine::Json BoostersState(const Automation& automation, engine::World& world);

}  // namespace app
