/*
 * Turns a box's local size and centre into a world shape and reports negative sizes.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Registry.h"

namespace engine {

ORCHARD_REFLECT(BoxCollider) {
  r.Base<Collider>();
  r.Field("size", &BoxCollider::size);
}

WorldShape BoxCollider::ComputeWorldShape() const {
  Frame f = WorldFrame();
  glm::vec3 centre = f.origin + f.axes * (center * f.scale);
  // Half extents: a size of 4 at scale 1 gives 2, and abs keeps a negative size from turning them
  // negative.
  return WorldShape::Box(centre, f.axes, glm::abs(size * f.scale) * 0.5f);
}

std::string BoxCollider::CheckDimensions() const {
  if (size.x < 0 || size.y < 0 || size.z < 0) return "size has a negative component";
  return {};
}

}  // namespace engine
