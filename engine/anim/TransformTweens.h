#pragma once
// Tweens of a Transform: move, scale, rotate and punches. They start from the transform's
// values at the moment they start (after any delay) and stop harmlessly if it is destroyed.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Tween.h"

namespace engine {

class Transform;

Tween DOMove(Transform& t, const glm::vec3& end, float duration);
Tween DOLocalMove(Transform& t, const glm::vec3& end, float duration);
Tween DOScale(Transform& t, const glm::vec3& end, float duration);
Tween DOScale(Transform& t, float end, float duration);
Tween DOLocalRotate(Transform& t, const glm::quat& end, float duration);
// Euler degrees, in the Transform's order (Z, then X, then Y).
Tween DOLocalRotate(Transform& t, const glm::vec3& endDegrees, float duration);

// Punches swing by `punch` and return exactly to where they began. `vibrato` is swings per
// second; `elasticity` 0..1 is how far each swing back goes past the start.
Tween DOPunchPosition(Transform& t, const glm::vec3& punch, float duration, int vibrato = 10,
                      float elasticity = 1);
Tween DOPunchScale(Transform& t, const glm::vec3& punch, float duration, int vibrato = 10,
                   float elasticity = 1);
// `punch` in Euler degrees, applied in the transform's own frame.
Tween DOPunchRotation(Transform& t, const glm::vec3& punch, float duration, int vibrato = 10,
                      float elasticity = 1);

// Kills every tween on this transform; returns how many.
int DOKill(Transform& t, bool complete = false);

}  // namespace engine
