/*
 * Generates the triangle meshes of the engine's primitives on the CPU. BuildPrimitive picks the
 * detail and calls one function per shape; round shapes sweep a profile with Revolve and close
 * flat ends with Cap, while flat faces come from Face. Triangles wind counter-clockwise seen from
 * outside, which the culling in MeshPass depends on.
 */
#include "frontend/render/PrimitiveMesh.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <iterator>

namespace frontend {

namespace {

using engine::Primitive;

class MeshBuilder {
 public:
  // Normals may come in at any length but zero. The returned index has 16 bits, which is ample:
  // the largest mesh, the finest capsule, has 16 rows of 25 vertices, 400 in all.
  std::uint16_t Add(glm::vec3 position, glm::vec3 normal) {
    mesh_.vertices.push_back({position, glm::normalize(normal)});
    return static_cast<std::uint16_t>(mesh_.vertices.size() - 1);
  }
  void Triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
    mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
  }
  // a b c d counter-clockwise seen from outside.
  void Quad(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
  // Moves the mesh out, so this is the last call on a builder.
  MeshData Take() { return std::move(mesh_); }

 private:
  MeshData mesh_;
};

// Angle 0 lies on +x and a quarter turn on -z, hence the minus sign.
glm::vec3 Ring(float angle, float radius, float y) {
  return {radius * std::cos(angle), y, -radius * std::sin(angle)};
}

// A flat face with outward normal n, spanned by u and v (u x v = n), centred at n * offset.
void Face(MeshBuilder& b, glm::vec3 n, glm::vec3 u, glm::vec3 v, glm::vec3 centre) {
  auto p0 = b.Add(centre - u - v, n);
  auto p1 = b.Add(centre + u - v, n);
  auto p2 = b.Add(centre + u + v, n);
  auto p3 = b.Add(centre - u + v, n);
  b.Quad(p0, p1, p2, p3);
}

// Half axes of 0.5 give a unit cube. Its faces share no vertices, 24 in all, so each corner can
// carry three different normals and the edges stay sharp.
MeshData Box() {
  MeshBuilder b;
  const glm::vec3 x(0.5f, 0, 0), y(0, 0.5f, 0), z(0, 0, 0.5f);
  Face(b, {1, 0, 0}, -z, y, x);
  Face(b, {-1, 0, 0}, z, y, -x);
  Face(b, {0, 1, 0}, z, x, y);
  Face(b, {0, -1, 0}, x, z, -y);
  Face(b, {0, 0, 1}, x, y, z);
  Face(b, {0, 0, -1}, -x, y, -z);
  return b.Take();
}

// Rings of a surface of revolution: profile points (radius, y) with their normals' (radial, y)
// parts, from bottom to top.
struct ProfilePoint {
  float radius, y, normalRadial, normalY;
};

// Makes slices + 1 vertices per profile point and joins neighbouring rows. The last vertex of a
// row repeats the position of the first, so column s + 1 needs no wrap-around.
void Revolve(MeshBuilder& b, const std::vector<ProfilePoint>& profile, int slices) {
  std::vector<std::uint16_t> rows;
  for (const ProfilePoint& p : profile) {
    rows.push_back(static_cast<std::uint16_t>(0));
    for (int s = 0; s <= slices; ++s) {
      float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(slices);
      glm::vec3 radial(std::cos(a), 0, -std::sin(a));
      auto index =
          b.Add(Ring(a, p.radius, p.y), radial * p.normalRadial + glm::vec3(0, p.normalY, 0));
      // A row's vertices are consecutive, so its first index is enough to find column s at rows[r]
      // + s.
      if (s == 0) rows.back() = index;
    }
  }
  // The pole test uses a threshold because the float cosine of a quarter turn is about -4e-8, not
  // exactly 0.
  for (std::size_t r = 0; r + 1 < rows.size(); ++r) {
    // A ring of radius 0 (a pole, an apex) turns each quad into one triangle.
    bool bottomPole = profile[r].radius < 1e-6f, topPole = profile[r + 1].radius < 1e-6f;
    for (int s = 0; s < slices; ++s) {
      auto lo = static_cast<std::uint16_t>(rows[r] + s);
      auto hi = static_cast<std::uint16_t>(rows[r + 1] + s);
      auto lo1 = static_cast<std::uint16_t>(lo + 1), hi1 = static_cast<std::uint16_t>(hi + 1);
      // Angles grow counter-clockwise seen from +Y, so (lo, lo+1, hi+1, hi) faces outward.
      if (bottomPole) {
        // Here lo and lo1 are the same point, so the quad's other triangle would have no area.
        b.Triangle(lo, hi1, hi);
      } else if (topPole) {
        b.Triangle(lo, lo1, hi);
      } else {
        b.Quad(lo, lo1, hi1, hi);
      }
    }
  }
}

// Adds its own rim vertices instead of sharing the side's, since their normals point straight up
// or down and the edge should look sharp.
void Cap(MeshBuilder& b, float y, float radius, bool up, int slices) {
  glm::vec3 n(0, up ? 1.0f : -1.0f, 0);
  auto centre = b.Add({0, y, 0}, n);
  auto start = static_cast<std::uint16_t>(centre + 1);
  for (int s = 0; s <= slices; ++s) {
    b.Add(
        Ring(glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(slices), radius, y),
        n);
  }
  for (int s = 0; s < slices; ++s) {
    auto a = static_cast<std::uint16_t>(start + s), c = static_cast<std::uint16_t>(start + s + 1);
    up ? b.Triangle(centre, a, c) : b.Triangle(centre, c, a);
  }
}

// Both end latitudes are included, giving steps + 1 points. The normal is the direction from the
// arc's centre: latitude 0 with radius 0.5 gives the point (0.5, centreY) and the normal (1, 0).
std::vector<ProfilePoint> Arc(float centreY, float fromLat, float toLat, int steps, float radius) {
  std::vector<ProfilePoint> out;
  for (int i = 0; i <= steps; ++i) {
    float lat = fromLat + (toLat - fromLat) * static_cast<float>(i) / static_cast<float>(steps);
    out.push_back(
        {radius * std::cos(lat), centreY + radius * std::sin(lat), std::cos(lat), std::sin(lat)});
  }
  return out;
}

MeshData Sphere(int slices, int stacks) {
  MeshBuilder b;
  Revolve(b, Arc(0, -glm::half_pi<float>(), glm::half_pi<float>(), stacks, 0.5f), slices);
  return b.Take();
}

MeshData Capsule(int slices, int stacks) {
  MeshBuilder b;
  // The lower half spans y from -1 to -0.5 and the upper from 0.5 to 1, so the capsule is 2 high.
  // Revolve joins the two equator rows like any other pair, and that makes the straight side.
  auto profile = Arc(-0.5f, -glm::half_pi<float>(), 0, stacks / 2, 0.5f);
  auto top = Arc(0.5f, 0, glm::half_pi<float>(), stacks / 2, 0.5f);
  profile.insert(profile.end(), top.begin(), top.end());
  Revolve(b, profile, slices);
  return b.Take();
}

MeshData Cylinder(int slices) {
  MeshBuilder b;
  Revolve(b, {{0.5f, -0.5f, 1, 0}, {0.5f, 0.5f, 1, 0}}, slices);
  Cap(b, 0.5f, 0.5f, true, slices);
  Cap(b, -0.5f, 0.5f, false, slices);
  return b.Take();
}

MeshData Cone(int slices) {
  MeshBuilder b;
  // Side normals lean up by the slope: radius 0.5 over height 1.
  glm::vec2 n = glm::normalize(glm::vec2(1.0f, 0.5f));
  // The apex row still has one vertex per angle, all at one point, so each keeps the normal of its
  // own direction.
  Revolve(b, {{0.5f, -0.5f, n.x, n.y}, {0.0f, 0.5f, n.x, n.y}}, slices);
  Cap(b, -0.5f, 0.5f, false, slices);
  return b.Take();
}

MeshData Plane() {
  MeshBuilder b;
  // Half extents of 5 make a 10 x 10 plane. The z axis comes first because z cross x is +y, the
  // outward normal.
  Face(b, {0, 1, 0}, {0, 0, 5}, {5, 0, 0}, {0, 0, 0});
  return b.Take();
}

MeshData Quad() {
  MeshBuilder b;
  Face(b, {0, 0, -1}, {-0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, 0});
  return b.Take();
}

}  // namespace

MeshData BuildPrimitive(Primitive primitive, int lod) {
  // The last level is for shapes a few pixels across (apples on a tree, in a stack).
  static constexpr int kSlices[] = {24, 12, 8, 6};
  // Capsule halves these for its two ends, so an odd count would lose a stack.
  static constexpr int kStacks[] = {14, 8, 6, 4};
  // Levels out of range take the nearest one: 7 becomes 3, with 6 slices and 4 stacks.
  lod = std::clamp(lod, 0, static_cast<int>(std::size(kSlices)) - 1);
  const int slices = kSlices[lod], stacks = kStacks[lod];
  switch (primitive) {
    case Primitive::Box:
      return Box();
    case Primitive::Sphere:
      return Sphere(slices, stacks);
    case Primitive::Cylinder:
      return Cylinder(slices);
    case Primitive::Cone:
      return Cone(slices);
    case Primitive::Capsule:
      return Capsule(slices, stacks);
    case Primitive::Plane:
      return Plane();
    case Primitive::Quad:
      return Quad();
  }
  return Box();
}

}  // namespace frontend
