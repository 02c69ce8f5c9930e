#include "engine/physics/Contact.h"

#include <cmath>

#include "engine/physics/Geometry.h"

namespace engine {

namespace {

constexpr float kCoincident = 1e-6f;

glm::vec3 At(const WorldShape& capsule, float t) {
  return capsule.a + t * (capsule.b - capsule.a);
}

// Two points at distance below `reach`: push the first away from the second.
std::optional<Push> Separate(const glm::vec3& mine, const glm::vec3& theirs, float reach) {
  glm::vec3 d = mine - theirs;
  float dist2 = glm::dot(d, d);
  if (dist2 >= reach * reach) return std::nullopt;
  float dist = std::sqrt(dist2);
  // Centres that coincide give no direction; up is the one that never sinks the mover.
  glm::vec3 normal = dist > kCoincident ? d / dist : glm::vec3(0, 1, 0);
  return Push{normal, reach - dist};
}

// A segment point inside the box leaves through the nearest face.
Push OutThroughNearestFace(const glm::vec3& p, const WorldShape& box, float radius) {
  glm::vec3 local = glm::transpose(box.axes) * (p - box.center);
  int axis = 0;
  float least = box.half[0] - std::abs(local[0]);
  for (int i = 1; i < 3; ++i) {
    float room = box.half[i] - std::abs(local[i]);
    if (room < least) {
      least = room;
      axis = i;
    }
  }
  float sign = local[axis] < 0 ? -1.0f : 1.0f;
  return Push{box.axes[axis] * sign, least + radius};
}

}  // namespace

std::optional<Push> PushOutOf(const WorldShape& capsule, const WorldShape& other) {
  switch (other.kind) {
    case ShapeKind::Sphere: {
      glm::vec3 p = At(capsule, geom::ClosestOnSegment(other.center, capsule.a, capsule.b));
      return Separate(p, other.center, capsule.radius + other.radius);
    }
    case ShapeKind::Capsule: {
      float s = 0, t = 0;
      geom::ClosestBetweenSegments(capsule.a, capsule.b, other.a, other.b, s, t);
      return Separate(At(capsule, s), At(other, t), capsule.radius + other.radius);
    }
    case ShapeKind::Box: {
      glm::vec3 p = At(capsule, geom::SegmentClosestToBox(capsule.a, capsule.b, other));
      glm::vec3 q = geom::ClosestOnBox(p, other);
      if (geom::DistanceSquared(p, q) <= kCoincident * kCoincident) {
        return OutThroughNearestFace(p, other, capsule.radius);
      }
      return Separate(p, q, capsule.radius);
    }
  }
  return std::nullopt;
}

}  // namespace engine
