#pragma once
// Turns the two footstep events of a walk cycle into the step sounds.
#include "engine/core/Component.h"

class WalkSfx : public engine::Component {
 public:
  void FirstStep();
  void SecondStep();
};
