/*
 * Each test reduces its pair to a distance between nearest points and compares that with the
 * summed radii; two boxes go to the separating-axis test instead. ShapesOverlap sorts the pair by
 * kind and picks the test, so the argument order does not matter. A capsule is treated as its
 * segment a-b grown by its radius.
 */
#include "engine/physics/Overlap.h"

#include <utility>

#include "engine/physics/Geometry.h"

namespace engine {

namespace {

// Comparing squares avoids a square root, but needs a reach that is not negative. Radii 0.5 and
// 1.5 reach 2, so a squared distance of exactly 4 still counts as touching.
bool Within(float distanceSquared, float reach) {
  return distanceSquared <= reach * reach;
}

glm::vec3 At(const WorldShape& capsule, float t) {
  return capsule.a + t * (capsule.b - capsule.a);
}

bool SphereSphere(const WorldShape& s, const WorldShape& o) {
  return Within(geom::DistanceSquared(s.center, o.center), s.radius + o.radius);
}

bool SphereCapsule(const WorldShape& s, const WorldShape& c) {
  glm::vec3 p = At(c, geom::ClosestOnSegment(s.center, c.a, c.b));
  return Within(geom::DistanceSquared(s.center, p), s.radius + c.radius);
}

bool SphereBox(const WorldShape& s, const WorldShape& box) {
  return Within(geom::DistanceSquared(s.center, geom::ClosestOnBox(s.center, box)), s.radius);
}

bool CapsuleCapsule(const WorldShape& c, const WorldShape& o) {
  float s = 0, t = 0;
  geom::ClosestBetweenSegments(c.a, c.b, o.a, o.b, s, t);
  return Within(geom::DistanceSquared(At(c, s), At(o, t)), c.radius + o.radius);
}

bool CapsuleBox(const WorldShape& c, const WorldShape& box) {
  glm::vec3 p = At(c, geom::SegmentClosestToBox(c.a, c.b, box));
  return Within(geom::DistanceSquared(p, geom::ClosestOnBox(p, box)), c.radius);
}

}  // namespace

bool ShapesOverlap(const WorldShape& p, const WorldShape& q) {
  const WorldShape* x = &p;
  const WorldShape* y = &q;
  // Sorting leaves six tests to write instead of nine: a box given with a sphere is swapped and
  // runs SphereBox.
  if (x->kind > y->kind) std::swap(x, y);  // Sphere < Capsule < Box
  switch (x->kind) {
    case ShapeKind::Sphere:
      if (y->kind == ShapeKind::Sphere) return SphereSphere(*x, *y);
      if (y->kind == ShapeKind::Capsule) return SphereCapsule(*x, *y);
      return SphereBox(*x, *y);
    case ShapeKind::Capsule:
      if (y->kind == ShapeKind::Capsule) return CapsuleCapsule(*x, *y);
      return CapsuleBox(*x, *y);
    case ShapeKind::Box:
      return geom::BoxesOverlap(*x, *y);
  }
  return false;
}

}  // namespace engine
