/*
 * Moves the camera in one of two ways, switched by `follow`: LateUpdate holds it at target plus
 * offset, or ShiftTarget glides it to a new target. The offset measured in Start serves both, so
 * the view stays the same across targets.
 */
#include "game/shell/presentation/SimpleCameraFollow.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"

void SimpleCameraFollow::Start() {
  if (target) offset = transform().position() - target->position();
  follow = true;
}

void SimpleCameraFollow::LateUpdate() {
  if (follow && target) transform().SetPosition(target->position() + offset);
}

engine::Routine SimpleCameraFollow::ShiftTarget(engine::Ref<engine::Transform> newTarget,
                                                float duration) {
  if (!newTarget) {
    engine::Log::Warning("SimpleCameraFollow: no target to shift to");
    co_return;
  }
  // LateUpdate would otherwise pull the camera back to the old target during the glide.
  follow = false;
  const glm::vec3 start = transform().position();
  for (float t = 0; t < duration; t += time().deltaTime()) {
    if (!newTarget) break;  // gone while gliding: follow the old target again
    const float p = std::clamp(t / duration, 0.0f, 1.0f);
    // The end point is read anew each frame, so a moving target is still met when p reaches 1.
    transform().SetPosition(start + (newTarget->position() + offset - start) * p);
    co_await engine::NextFrame();
  }
  if (newTarget) {
    transform().SetPosition(newTarget->position() + offset);
    target = newTarget;
  }
  follow = true;
}

void SimpleCameraFollow::ShiftTargetTo(engine::SceneObject* newTarget) {
  if (!newTarget) return;
  // A glide cut short is continued from the camera's present position by the new one.
  StopRoutine(shift_);
  shift_ = StartRoutine(ShiftTarget(&newTarget->transform(), shiftDuration),
                        "SimpleCameraFollow.ShiftTarget");
}

ORCHARD_REFLECT(SimpleCameraFollow) {
  r.Field("target", &SimpleCameraFollow::target);
  r.Field("shiftDuration", &SimpleCameraFollow::shiftDuration);
  r.Method("ShiftTargetTo", &SimpleCameraFollow::ShiftTargetTo);
}
