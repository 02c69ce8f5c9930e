#pragma once
// The input of a navigation mesh build: walkable ground as triangles, obstacles as upright
// convex prisms (boxes, cylinders) that cut the ground and keep agents a radius away.
#include <glm/glm.hpp>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct NavObstacleVolume {
  std::vector<glm::vec2> footprint;  // convex, counter-clockwise in (x, z)
  float minY = 0.0f;
  float maxY = 0.0f;
};

class NavGeometry {
 public:
  static constexpr int kCylinderSides = 16;

  // Ground as a triangle list in world space (indices into `vertices`, three per triangle).
  void AddGroundTriangles(std::span<const glm::vec3> vertices, std::span<const int> indices);
  // A ground box (its top face is the floor); `yawDegrees` turns it about Y around its centre.
  void AddGroundBox(const glm::vec3& center, const glm::vec3& halfExtents, float yawDegrees = 0);
  // A ground box given in the local space of `localToWorld`; a zero height gives a plane.
  // Only its top face is used unless it is tipped over by more than 60 degrees.
  void AddGroundBox(const glm::mat4& localToWorld, const glm::vec3& center, const glm::vec3& size);

  void AddObstacleBox(const glm::vec3& center, const glm::vec3& halfExtents, float yawDegrees = 0);
  void AddObstacleBox(const glm::mat4& localToWorld, const glm::vec3& center,
                      const glm::vec3& size);
  // An upright cylinder standing on `baseCenter`.
  void AddObstacleCylinder(const glm::vec3& baseCenter, float radius, float height);

  const std::vector<float>& groundVertices() const { return vertices_; }  // x, y, z, ...
  const std::vector<int>& groundTriangles() const { return triangles_; }
  const std::vector<NavObstacleVolume>& obstacles() const { return obstacles_; }
  bool hasGround() const { return !triangles_.empty(); }
  void Clear();

  // Checks what the build relies on; fills `error` with what is wrong and where.
  bool Validate(std::string& error) const;

 private:
  void AddBoxCorners(const glm::vec3 (&corners)[8], bool plane, bool mirrored);
  void AddObstacleCorners(const glm::vec3 (&corners)[8]);

  std::vector<float> vertices_;
  std::vector<int> triangles_;
  std::vector<NavObstacleVolume> obstacles_;
};

}  // namespace engine
