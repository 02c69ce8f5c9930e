#pragma once
// The parts of `state` about workers and factories: what each worker is doing and carrying,
// and what each factory holds and whether it works.
#include "app/automation/Automation.h"

namespace app {

engine::Json WorkersState(const Automation& automation, engine::World& world);
engine::Json FactoriesState(const Automation& automation, engine::World& world);

}  // namespace app
