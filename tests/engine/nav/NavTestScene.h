#pragma once
// A small walled field shared by the navigation tests: 30 x 30 ground with its top at y = 0 and
// a wall across the middle (x in [-0.5, 0.5], z in [-6, 6]) that paths must go around.
#include <glm/glm.hpp>

#include "engine/nav/NavGeometry.h"

namespace navtest {

constexpr float kWallHalfX = 0.5f;
constexpr float kWallHalfZ = 6.0f;
inline const glm::vec3 kWest{-5.0f, 0.0f, 0.0f};
inline const glm::vec3 kEast{5.0f, 0.0f, 0.0f};

inline engine::NavGeometry WalledField() {
  engine::NavGeometry g;
  g.AddGroundBox({0, -0.5f, 0}, {15, 0.5f, 15});
  g.AddObstacleBox({0, 1, 0}, {kWallHalfX, 1, kWallHalfZ});
  return g;
}

// A 40 x 40 square with a 3 x 3 grid of stalls (4 x 3 boxes) and trees (radius 1 cylinders).
struct Town {
  static constexpr float kSpacing = 10.0f;
  static bool IsStall(int x, int z) { return (x + z) % 2 == 0; }
  static engine::NavGeometry Geometry() {
    engine::NavGeometry g;
    g.AddGroundBox({0, -0.5f, 0}, {20, 0.5f, 20});
    for (int x = -1; x <= 1; ++x) {
      for (int z = -1; z <= 1; ++z) {
        const glm::vec3 c(static_cast<float>(x) * kSpacing, 0, static_cast<float>(z) * kSpacing);
        if (IsStall(x, z)) {
          g.AddObstacleBox(c + glm::vec3(0, 1, 0), {2.0f, 1, 1.5f});
        } else {
          g.AddObstacleCylinder(c, 1.0f, 3);
        }
      }
    }
    return g;
  }
  // True when p is inside an obstacle grown by `margin`.
  static bool InObstacle(const glm::vec3& p, float margin) {
    for (int x = -1; x <= 1; ++x) {
      for (int z = -1; z <= 1; ++z) {
        const glm::vec2 d = glm::vec2(p.x, p.z) - glm::vec2(x, z) * kSpacing;
        if (IsStall(x, z) ? std::abs(d.x) < 2 + margin && std::abs(d.y) < 1.5f + margin
                          : glm::length(d) < 1 + margin) {
          return true;
        }
      }
    }
    return false;
  }
};

// True when p is inside the wall grown by `margin`.
inline bool InWall(const glm::vec3& p, float margin) {
  return std::abs(p.x) < kWallHalfX + margin && std::abs(p.z) < kWallHalfZ + margin;
}

}  // namespace navtest
