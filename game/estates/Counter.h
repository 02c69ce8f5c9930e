#pragma once
// The town's checkout. Stand-in until checkout is built: a facility that does nothing yet (no
// wobble, no report to the registry, no links).
#include "game/estates/RealEstate.h"

class Counter : public RealEstate {
 public:
  void Start() override {}
};
