/*
 * Reads ground boxes and obstacles from a world's components into a NavGeometry.
 * CollectNavGeometry starts from an empty geometry and takes surfaces first, then passes each
 * active obstacle to AddNavObstacle, which can also be called alone for a single one. Boxes go in
 * as local size plus matrix, cylinders as world values.
 */
#include "engine/nav/NavSceneGeometry.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/NavSurface.h"

namespace engine {
namespace {

// Written so that NaN and infinity fail as well as zero and negative sizes. Only the height may be
// 0, and only where the caller allows it, as for a flat surface.
bool Usable(const Component& c, const char* type, const char* field, const glm::vec3& v,
            bool zeroHeightAllowed) {
  bool ok = std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && v.x > 0 && v.z > 0 &&
            (zeroHeightAllowed ? v.y >= 0 : v.y > 0);
  if (!ok) {
    Log::Warning(std::string(type) + " on " + c.gameObject().Path() + ": " + field + " [" +
                 std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) +
                 "] is not a usable size; the object is left out of the navigation mesh");
  }
  return ok;
}

bool Finite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The cylinder stays upright and round whatever the transform, so the larger horizontal scale
// wins: radius 0.5 under scale (2, 1, 3) becomes 1.5.
bool AddCylinder(const NavObstacle& o, NavGeometry& out) {
  const Transform& t = o.transform();
  const glm::vec3 scale = glm::abs(t.lossyScale());
  const float radius = o.radius * std::max(scale.x, scale.z);
  const float height = o.height * scale.y;
  const glm::vec3 size(radius * 2, height, radius * 2);
  const glm::vec3 middle = t.TransformPoint(o.center);
  if (!Finite(middle) || !Usable(o, "NavObstacle", "radius and height", size, false)) return false;
  // The geometry takes the centre of the base, half a height below the middle.
  out.AddObstacleCylinder(middle - glm::vec3(0, height * 0.5f, 0), radius, height);
  return true;
}

}  // namespace

void CollectNavGeometry(const World& world, NavGeometry& out) {
  out.Clear();
  for (const NavSurface* s : world.FindObjectsOfType<NavSurface>()) {
    if (!s->isActiveAndEnabled()) continue;
    const glm::mat4 m = s->transform().localToWorldMatrix();
    const glm::vec3 worldSize = glm::abs(s->transform().lossyScale()) * s->size;
    // The local size is checked first, so a bad one gives a single warning; the scaled size then
    // catches a scale of 0.
    if (!Usable(*s, "NavSurface", "size", s->size, true) ||
        !Usable(*s, "NavSurface", "scaled size", worldSize, true) || !Finite(s->center)) {
      continue;
    }
    out.AddGroundBox(m, s->center, s->size);
  }
  for (const NavObstacle* o : world.FindObjectsOfType<NavObstacle>()) {
    if (o->isActiveAndEnabled()) AddNavObstacle(*o, out);
  }
}

bool AddNavObstacle(const NavObstacle& o, NavGeometry& out) {
  if (o.shape == NavObstacleShape::Cylinder) return AddCylinder(o, out);
  // An enum variable can hold a number that none of its names stands for, so Box is tested and not
  // assumed.
  if (o.shape != NavObstacleShape::Box) {
    Log::Warning("NavObstacle on " + o.gameObject().Path() + ": shape " +
                 std::to_string(static_cast<int>(o.shape)) +
                 " is neither Box (0) nor Cylinder (1); the object is left out");
    return false;
  }
  const glm::vec3 worldSize = glm::abs(o.transform().lossyScale()) * o.size;
  if (!Usable(o, "NavObstacle", "size", o.size, false) ||
      !Usable(o, "NavObstacle", "scaled size", worldSize, false) || !Finite(o.center)) {
    return false;
  }
  out.AddObstacleBox(o.transform().localToWorldMatrix(), o.center, o.size);
  return true;
}

}  // namespace engine
