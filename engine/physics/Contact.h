#pragma once
// How far, and which way, a moving capsule must go to stop penetrating another shape. The
// character mover resolves its moves with this.
#include <optional>

#include "engine/physics/WorldShape.h"

namespace engine {

struct Push {
  glm::vec3 normal{0, 1, 0};  // unit, from the other shape toward the capsule
  float depth = 0;            // > 0
};

// None when the capsule does not penetrate `other` (touching is not penetrating).
std::optional<Push> PushOutOf(const WorldShape& capsule, const WorldShape& other);

}  // namespace engine
