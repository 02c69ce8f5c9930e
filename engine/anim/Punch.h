#pragma once
// The shape of a punch: a swing towards `punch` that bounces back and forth with shrinking
// amplitude and ends exactly where it began.
#include <glm/glm.hpp>

namespace engine {

struct PunchShape {
  glm::vec3 punch{0.0f};
  int swings = 2;        // half oscillations over the whole punch
  float elasticity = 1;  // 0: never goes past the start; 1: swings as far back as forth

  // vibrato is swings per second, as the tweening libraries count it.
  static PunchShape Make(const glm::vec3& punch, float duration, int vibrato, float elasticity);
  // Offset from the start at progress 0..1; exactly zero at 0 and at 1.
  glm::vec3 Offset(float progress) const;
};

}  // namespace engine
