#pragma once
// A ball of `radius` around `center`; scaled by the largest axis scale of the object.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;

  WorldShape ComputeWorldShape() const override;
  std::string CheckDimensions() const override;
};

}  // namespace engine
