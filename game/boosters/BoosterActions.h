#pragma once
// What a booster runs at each moment of its life, handed over by its track when it is armed.
#include "engine/core/Event.h"

struct BoosterActions {
  engine::Action entry;   // the popup opens (the joystick is hidden)
  engine::Action effect;  // the reward: what the offer does
  engine::Action exit;    // the popup closes (the joystick comes back)
  engine::Action kill;    // the booster dies: its track may place the next one
  engine::Action adClicked, adWatched, adFailed, adReceived;
  engine::Action spawned, interacted, popped, claimed;
};
