#pragma once
// A box volume: `size` along the object's local axes, around `center`.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  glm::vec3 size{1.0f};

  WorldShape ComputeWorldShape() const override;
  std::string CheckDimensions() const override;
  Dimensions dimensions() const override { return {center, glm::vec4(size, 0.0f)}; }
};

}  // namespace engine
