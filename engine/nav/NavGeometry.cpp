/*
 * Gathers the input of a navigation mesh build in world space: ground becomes indexed triangles,
 * obstacles become convex footprints with a height span. Boxes of both kinds pass through eight
 * transformed corners whose numbering the face tables depend on. Adding only appends and reports
 * nothing, so stray indices, non-finite numbers and flat obstacles stay stored until Validate
 * names the first one it meets.
 */
#include "engine/nav/NavGeometry.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <numbers>

namespace engine {
namespace {

// Corner i of a unit box has bit 0 = +x, bit 1 = +y, bit 2 = +z.
void BoxCorners(const glm::mat4& m, const glm::vec3& center, const glm::vec3& size,
                glm::vec3 (&out)[8]) {
  glm::vec3 h = size * 0.5f;
  for (int i = 0; i < 8; ++i) {
    // For example i = 6 (binary 110) is the corner at -x, +y, +z.
    glm::vec3 local =
        center + glm::vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    out[i] = glm::vec3(m * glm::vec4(local, 1.0f));
  }
}

// The rotation acts first and the translation second, so a box described around the local origin
// turns about its own centre. Callers therefore pass a zero centre along with this matrix.
glm::mat4 YawAbout(const glm::vec3& center, float yawDegrees) {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), center);
  return glm::rotate(m, glm::radians(yawDegrees), glm::vec3(0, 1, 0));
}

// Twice the signed area of the triangle o, a, b: positive when the way from o over a to b turns
// left, zero when the three are in line.
float Cross(const glm::vec2& o, const glm::vec2& a, const glm::vec2& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Counter-clockwise convex hull (monotone chain); collinear points are dropped.
std::vector<glm::vec2> ConvexHull(std::vector<glm::vec2> p) {
  std::sort(p.begin(), p.end(), [](const glm::vec2& a, const glm::vec2& b) {
    return a.x < b.x || (a.x == b.x && a.y < b.y);
  });
  if (p.size() < 3) return p;
  // The lower chain writes at most n points and the upper one at most n - 1, so 2n slots suffice.
  std::vector<glm::vec2> hull(2 * p.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    // Popping on zero as well also removes duplicates, which an upright box produces because its
    // top and bottom corners share the same (x, z).
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p[i]) <= 0)
      --k;
    hull[k++] = p[i];
  }
  // The rightmost point is already on the hull, so the way back starts at the one before it. The
  // limit t keeps this pass from popping points of the finished lower chain.
  for (std::size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && Cross(hull[k - 2], hull[k - 1], p[i - 1]) <= 0)
      --k;
    hull[k++] = p[i - 1];
  }
  // The way back ends on the first point again, so that copy is dropped. Points all in one line
  // leave a hull of two, which Validate rejects.
  hull.resize(k - 1);
  return hull;
}

bool Finite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

void NavGeometry::AddGroundTriangles(std::span<const glm::vec3> vertices,
                                     std::span<const int> indices) {
  // Taken before the new vertices go in, so that the batch's own indices can be shifted: with 12
  // floats stored the base is 4, and index 2 becomes 6.
  const int base = static_cast<int>(vertices_.size() / 3);
  for (const glm::vec3& v : vertices)
    vertices_.insert(vertices_.end(), {v.x, v.y, v.z});
  // An index outside this batch is kept out of range so that Validate reports it.
  for (int i : indices) {
    // Shifting a stray index could hit a vertex of another batch and pass unnoticed: with base 8,
    // index -3 would become 5.
    bool inside = i >= 0 && i < static_cast<int>(vertices.size());
    triangles_.push_back(inside ? base + i : -1);
  }
}

void NavGeometry::AddGroundBox(const glm::vec3& center, const glm::vec3& halfExtents,
                               float yawDegrees) {
  AddGroundBox(YawAbout(center, yawDegrees), glm::vec3(0.0f), halfExtents * 2.0f);
}

void NavGeometry::AddGroundBox(const glm::mat4& localToWorld, const glm::vec3& center,
                               const glm::vec3& size) {
  glm::vec3 corners[8];
  BoxCorners(localToWorld, center, size, corners);
  // A mirroring transform turns the faces inside out; the winding is flipped back.
  const bool mirrored = glm::determinant(glm::mat3(localToWorld)) < 0.0f;
  // Only the floor is walkable; the other faces would double the voxel work for nothing
  // unless the box is turned so far that another face points up.
  const glm::vec3 up = glm::normalize(glm::mat3(localToWorld) * glm::vec3(0, 1, 0));
  // 0.5 is the cosine of 60 degrees. A box without height gets just its top, however it is tilted.
  AddBoxCorners(corners, size.y == 0.0f || up.y > 0.5f, mirrored);
}

// The corners must be numbered as BoxCorners does it. All eight are stored even for a plane,
// because the faces refer to them by that number.
void NavGeometry::AddBoxCorners(const glm::vec3 (&c)[8], bool plane, bool mirrored) {
  const int base = static_cast<int>(vertices_.size() / 3);
  for (const glm::vec3& v : c)
    vertices_.insert(vertices_.end(), {v.x, v.y, v.z});
  // Faces wound so that their normals point out of the box (Recast reads the top as walkable).
  static constexpr int kTop[] = {2, 6, 7, 2, 7, 3};
  static constexpr int kOthers[] = {0, 1, 5, 0, 5, 4,   // bottom
                                    0, 4, 6, 0, 6, 2,   // -x
                                    1, 3, 7, 1, 7, 5,   // +x
                                    0, 2, 3, 0, 3, 1,   // -z
                                    4, 5, 7, 4, 7, 6};  // +z
  auto add = [&](std::span<const int> faces) {
    for (std::size_t t = 0; t + 2 < faces.size(); t += 3) {
      triangles_.push_back(base + faces[t]);
      // Swapping the last two indices reverses the winding: the top's 2, 6, 7 becomes 2, 7, 6,
      // which faces up again after mirroring.
      triangles_.push_back(base + faces[mirrored ? t + 2 : t + 1]);
      triangles_.push_back(base + faces[mirrored ? t + 1 : t + 2]);
    }
  };
  add(kTop);
  if (!plane) add(kOthers);
}

void NavGeometry::AddObstacleBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                 float yawDegrees) {
  AddObstacleBox(YawAbout(center, yawDegrees), glm::vec3(0.0f), halfExtents * 2.0f);
}

void NavGeometry::AddObstacleBox(const glm::mat4& localToWorld, const glm::vec3& center,
                                 const glm::vec3& size) {
  glm::vec3 corners[8];
  BoxCorners(localToWorld, center, size, corners);
  AddObstacleCorners(corners);
}

// A tilted box becomes an upright prism over its whole shadow, from its lowest corner to its
// highest, so it covers at least the box itself.
void NavGeometry::AddObstacleCorners(const glm::vec3 (&c)[8]) {
  NavObstacleVolume v;
  std::vector<glm::vec2> points;
  v.minY = v.maxY = c[0].y;
  for (const glm::vec3& p : c) {
    points.emplace_back(p.x, p.z);
    v.minY = std::min(v.minY, p.y);
    v.maxY = std::max(v.maxY, p.y);
  }
  v.footprint = ConvexHull(std::move(points));
  obstacles_.push_back(std::move(v));
}

void NavGeometry::AddObstacleCylinder(const glm::vec3& baseCenter, float radius, float height) {
  NavObstacleVolume v;
  // The polygon is circumscribed so that it covers the whole circle.
  const float r = radius / std::cos(std::numbers::pi_v<float> / kCylinderSides);
  // With 16 sides r is about 1.02 times the radius, which puts the middle of each side on the
  // circle.
  for (int i = 0; i < kCylinderSides; ++i) {
    float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kCylinderSides;
    v.footprint.emplace_back(baseCenter.x + r * std::cos(a), baseCenter.z + r * std::sin(a));
  }
  // A height of zero or less leaves maxY at or below minY, which Validate reports.
  v.minY = baseCenter.y;
  v.maxY = baseCenter.y + height;
  obstacles_.push_back(std::move(v));
}

void NavGeometry::Clear() {
  vertices_.clear();
  triangles_.clear();
  obstacles_.clear();
}

// Stops at the first problem; `error` is written only when the result is false.
bool NavGeometry::Validate(std::string& error) const {
  if (triangles_.empty()) return error = "no walkable ground", false;
  if (triangles_.size() % 3 != 0) {
    return error = "ground index count " + std::to_string(triangles_.size()) +
                   " is not a multiple of 3",
           false;
  }
  const int count = static_cast<int>(vertices_.size() / 3);
  for (int i = 0; i < count; ++i) {
    if (!Finite({vertices_[3 * i], vertices_[3 * i + 1], vertices_[3 * i + 2]})) {
      return error = "ground vertex " + std::to_string(i) + " is not finite", false;
    }
  }
  for (std::size_t i = 0; i < triangles_.size(); ++i) {
    // The -1 that AddGroundTriangles stores for a stray index is caught here. Dividing the
    // position by three names the triangle: position 7 belongs to triangle 2.
    if (triangles_[i] < 0 || triangles_[i] >= count) {
      return error = "ground triangle " + std::to_string(i / 3) + " has an index out of range",
             false;
    }
  }
  for (std::size_t i = 0; i < obstacles_.size(); ++i) {
    const NavObstacleVolume& o = obstacles_[i];
    bool finite = std::isfinite(o.minY) && std::isfinite(o.maxY);
    for (const glm::vec2& p : o.footprint)
      finite = finite && std::isfinite(p.x) && std::isfinite(p.y);
    if (!finite || o.footprint.size() < 3 || !(o.maxY > o.minY)) {
      return error = "obstacle " + std::to_string(i) + " is empty or not finite", false;
    }
  }
  return true;
}

}  // namespace engine
