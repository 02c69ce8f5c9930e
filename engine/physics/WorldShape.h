#pragma once
// A collider's volume placed in world space: a sphere, a capsule (a segment swept by a radius)
// or an oriented box. All overlap and contact tests work on these.
#include <cstdint>
#include <glm/glm.hpp>

#include "engine/physics/Bounds.h"

namespace engine {

enum class ShapeKind : std::uint8_t { Sphere, Capsule, Box };

struct WorldShape {
  ShapeKind kind = ShapeKind::Sphere;
  glm::vec3 center{0.0f};      // sphere and box centre, capsule midpoint
  float radius = 0;            // sphere and capsule
  glm::vec3 a{0.0f}, b{0.0f};  // capsule segment ends
  glm::mat3 axes{1.0f};        // box: orthonormal axes as columns
  glm::vec3 half{0.0f};        // box: half extents along its axes

  static WorldShape Sphere(const glm::vec3& centre, float radius);
  static WorldShape Capsule(const glm::vec3& a, const glm::vec3& b, float radius);
  static WorldShape Box(const glm::vec3& centre, const glm::mat3& axes, const glm::vec3& half);

  Bounds bounds() const;
};

}  // namespace engine
