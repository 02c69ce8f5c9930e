#pragma once
// The footstep events of a walk cycle: while the character's animator reports a walking speed,
// raises the first and the second step in turn, one every `stepInterval` seconds of game time.
// Our characters have no walk animation clips to carry these events, so this stands in for them.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

class FootstepClock : public engine::Component {
 public:
  // ---- scene fields ----
  engine::Ref<engine::Animator> animator;
  std::string speedParameter = "speed";
  float walkingSpeed = 0.1f;   // at or above it the character walks
  float stepInterval = 0.32f;  // seconds from one footstep to the next
  engine::Event<> onFirstStep;
  engine::Event<> onSecondStep;

  void Update() override;
  void OnDisable() override;

 private:
  float sinceStep_ = 0;
  bool firstNext_ = true;
};
