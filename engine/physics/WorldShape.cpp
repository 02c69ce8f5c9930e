/*
 * Builds the three kinds of world shape, setting just the fields each kind uses, and derives the
 * axis-aligned bounds from them.
 */
#include "engine/physics/WorldShape.h"

namespace engine {

WorldShape WorldShape::Sphere(const glm::vec3& centre, float radius) {
  WorldShape s;
  s.kind = ShapeKind::Sphere;
  s.center = centre;
  s.radius = radius;
  return s;
}

WorldShape WorldShape::Capsule(const glm::vec3& a, const glm::vec3& b, float radius) {
  WorldShape s;
  s.kind = ShapeKind::Capsule;
  s.center = (a + b) * 0.5f;
  s.a = a;
  s.b = b;
  s.radius = radius;
  return s;
}

WorldShape WorldShape::Box(const glm::vec3& centre, const glm::mat3& axes, const glm::vec3& half) {
  WorldShape s;
  s.kind = ShapeKind::Box;
  s.center = centre;
  s.axes = axes;
  s.half = half;
  return s;
}

Bounds WorldShape::bounds() const {
  switch (kind) {
    case ShapeKind::Sphere:
      return Bounds::Around(center, glm::vec3(radius));
    case ShapeKind::Capsule:
      return Bounds{glm::min(a, b), glm::max(a, b)}.Expanded(radius);
    case ShapeKind::Box: {
      // Each world extent adds up what the three half axes contribute in that direction: half
      // extents (1, 1, 1) turned 45 degrees about y reach about 1.41 along x and z.
      glm::vec3 e =
          glm::abs(axes[0]) * half.x + glm::abs(axes[1]) * half.y + glm::abs(axes[2]) * half.z;
      return Bounds::Around(center, e);
    }
  }
  return {};
}

}  // namespace engine
