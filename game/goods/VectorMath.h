#pragma once
// Small vector helpers for the "has it moved" guards of items and actors.
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

inline float SquaredDistance(const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 d = a - b;
  return glm::dot(d, d);
}
