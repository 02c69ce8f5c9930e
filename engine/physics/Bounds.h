#pragma once
// An axis-aligned box in world space: what a collider reports as its bounds, and what the
// broadphase files colliders by.
#include <glm/glm.hpp>

namespace engine {

struct Bounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};

  static Bounds Around(const glm::vec3& centre, const glm::vec3& extents) {
    return {centre - extents, centre + extents};
  }
  glm::vec3 center() const { return (min + max) * 0.5f; }
  glm::vec3 extents() const { return (max - min) * 0.5f; }
  glm::vec3 size() const { return max - min; }
  // Touching boxes intersect: placement checks treat contact as overlap.
  bool Intersects(const Bounds& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
           min.z <= o.max.z && o.min.z <= max.z;
  }
  Bounds Expanded(float by) const { return {min - glm::vec3(by), max + glm::vec3(by)}; }
  Bounds Union(const Bounds& o) const { return {glm::min(min, o.min), glm::max(max, o.max)}; }
};

}  // namespace engine
