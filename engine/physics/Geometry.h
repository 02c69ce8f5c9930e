#pragma once
// Nearest-point routines between points, segments and oriented boxes, and the box-box
// separating-axis test. The overlap and contact tests are built from these.
#include <glm/glm.hpp>

#include "engine/physics/WorldShape.h"

namespace engine::geom {

// Parameter in [0, 1] of the point of segment ab nearest to p.
float ClosestOnSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b);

// Parameters s (on p0p1) and t (on q0q1) of the nearest pair of points of two segments.
void ClosestBetweenSegments(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& q0,
                            const glm::vec3& q1, float& s, float& t);

// The point of a box nearest to p: p itself when it is inside.
glm::vec3 ClosestOnBox(const glm::vec3& p, const WorldShape& box);

// Parameter in [0, 1] of the point of segment ab nearest to a box (exact: the squared distance
// is a convex piecewise quadratic in the parameter, minimised piece by piece).
float SegmentClosestToBox(const glm::vec3& a, const glm::vec3& b, const WorldShape& box);

// Separating-axis test of two oriented boxes; touching counts as overlap.
bool BoxesOverlap(const WorldShape& p, const WorldShape& q);

inline float DistanceSquared(const glm::vec3& p, const glm::vec3& q) {
  glm::vec3 d = p - q;
  return glm::dot(d, d);
}

}  // namespace engine::geom
