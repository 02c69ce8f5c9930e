/*
 * Builds one quaternion per axis from Euler degrees; the rightmost factor acts first, so the
 * product's order matters.
 */
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Tweener.h"

namespace engine::tween_math {

glm::quat EulerDegrees(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

}  // namespace engine::tween_math
