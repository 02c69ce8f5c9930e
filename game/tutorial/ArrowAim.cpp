/*
 * Drops the height difference and normalises the rest; a horizontal distance up to 0.0001 gives no
 * direction.
 */
#include "game/tutorial/ArrowAim.h"

#include <glm/geometric.hpp>

namespace tutorial {

std::optional<glm::vec3> ArrowFacing(const glm::vec3& arrow, const glm::vec3& target) {
  glm::vec3 flat = target - arrow;
  flat.y = 0.0f;
  const float length = glm::length(flat);
  if (!(length > 1e-4f)) return std::nullopt;  // also refuses NaN positions
  return flat / length;
}

}  // namespace tutorial
