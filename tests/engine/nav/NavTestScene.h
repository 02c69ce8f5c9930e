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

// True when p is inside the wall grown by `margin`.
inline bool InWall(const glm::vec3& p, float margin) {
  return std::abs(p.x) < kWallHalfX + margin && std::abs(p.z) < kWallHalfZ + margin;
}

}  // namespace navtest
