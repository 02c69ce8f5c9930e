/*
 * Places the ball in world space and reports a negative radius in words.
 */
#include "engine/physics/SphereCollider.h"

#include <cmath>

#include "engine/core/Registry.h"

namespace engine {

ORCHARD_REFLECT(SphereCollider) {
  r.Base<Collider>();
  r.Field("radius", &SphereCollider::radius);
}

WorldShape SphereCollider::ComputeWorldShape() const {
  Frame f = WorldFrame();
  float scale = std::max(f.scale.x, std::max(f.scale.y, f.scale.z));
  // The offset scales per axis, the radius by one factor: radius 0.5 under scale (1, 2, 3) gives
  // 1.5.
  return WorldShape::Sphere(f.origin + f.axes * (center * f.scale), std::abs(radius) * scale);
}

std::string SphereCollider::CheckDimensions() const {
  return radius < 0 ? "radius is negative" : std::string();
}

}  // namespace engine
