/*
 * Samples a punch as a sine wave whose height shrinks linearly to zero.
 */
#include "engine/anim/Punch.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

PunchShape PunchShape::Make(const glm::vec3& punch, float duration, int vibrato, float elasticity) {
  PunchShape s;
  s.punch = punch;
  // A vibrato of 10 over 0.25 s gives 2.5, which rounds to 3 swings.
  s.swings = std::max(2, static_cast<int>(std::lround(static_cast<double>(vibrato) * duration)));
  s.elasticity = std::clamp(elasticity, 0.0f, 1.0f);
  return s;
}

glm::vec3 PunchShape::Offset(float progress) const {
  // Written as a negation so that a NaN progress also yields zero.
  if (!(progress > 0) || progress >= 1) return glm::vec3(0.0f);
  const float wave = std::sin(std::numbers::pi_v<float> * static_cast<float>(swings) * progress);
  const float side = wave >= 0 ? wave : wave * elasticity;  // swings back scaled by elasticity
  return punch * (side * (1 - progress));
}

}  // namespace engine
