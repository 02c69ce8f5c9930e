#pragma once
// A ball of `radius` around `center`; scaled by the largest axis scale of the object.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;

  WorldShape ComputeWorldShape() const override;
  std::string CheckDimensions() const override;
  Dimensions dimensions() const override { return {center, glm::vec4(radius, 0.0f, 0.0f, 0.0f)}; }
};

}  // namespace engine
