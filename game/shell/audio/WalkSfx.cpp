/*
 * Passes each step to the shared AudioManager, so its effects switch applies; without a manager
 * the step is silent.
 */
#include "game/shell/audio/WalkSfx.h"

#include "engine/core/Registry.h"
#include "game/shell/audio/AudioManager.h"

void WalkSfx::FirstStep() {
  if (AudioManager::Audio) AudioManager::Audio->Step1();
}

void WalkSfx::SecondStep() {
  if (AudioManager::Audio) AudioManager::Audio->Step2();
}

ORCHARD_REFLECT(WalkSfx) {
  r.Method("FirstStep", &WalkSfx::FirstStep);
  r.Method("SecondStep", &WalkSfx::SecondStep);
}
