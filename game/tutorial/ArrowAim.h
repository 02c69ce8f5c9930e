#pragma once
// Where the guiding arrow looks: at its target, turned only about the vertical axis.
#include <glm/vec3.hpp>
#include <optional>

namespace tutorial {

// The unit horizontal direction from the arrow to the target; nullopt when the target stands
// straight above or below the arrow (no horizontal direction to face).
std::optional<glm::vec3> ArrowFacing(const glm::vec3& arrow, const glm::vec3& target);

}  // namespace tutorial
