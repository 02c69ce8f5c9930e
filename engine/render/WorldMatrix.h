#pragma once
// A transform's local-to-world matrix composed without a 4 x 4 product per level: each level is
// an affine rotation-scale-translation, multiplied in 3 x 4. Gives the same matrix as
// Transform::localToWorldMatrix (to rounding) at a fraction of its cost, which the renderer
// pays for every moving shape every frame.
#include <glm/glm.hpp>

namespace engine {

class Transform;

glm::mat4 ComposeWorldMatrix(const Transform& transform);

}  // namespace engine
