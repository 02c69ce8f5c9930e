#pragma once
// The camera that keeps its offset to a target (the player) after every frame, and can glide
// to another target over a time and follow that one instead. It keeps its rotation throughout.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

class SimpleCameraFollow : public engine::Component {
 public:
  // ---- scene fields ----
  engine::Ref<engine::Transform> target;
  float shiftDuration = 1.0f;  // for ShiftTargetTo, which scene events call
  // ---- run time ----
  glm::vec3 offset{0.0f};  // camera position minus target position, taken at start
  bool follow = false;

  // Glides to `newTarget` + offset over `duration` seconds, then follows it.
  engine::Routine ShiftTarget(engine::Ref<engine::Transform> newTarget, float duration);
  // ShiftTarget on this component, over shiftDuration.
  void ShiftTargetTo(engine::SceneObject* newTarget);

  void Start() override;
  void LateUpdate() override;

 private:
  engine::RoutineHandle shift_;
};
