#pragma once
// Colour checks that survive lighting: the hue of a pixel, and whether it is a clear colour of
// a given hue (shade and highlight change brightness, not hue).
#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

namespace frontend::tests {

// Degrees 0..360; -1 for greys.
inline float HueDegrees(glm::vec3 rgb) {
  float hi = std::max({rgb.r, rgb.g, rgb.b}), lo = std::min({rgb.r, rgb.g, rgb.b});
  float range = hi - lo;
  if (range < 1e-4f) return -1.0f;
  float h = 0;
  if (hi == rgb.r) {
    h = std::fmod((rgb.g - rgb.b) / range + 6.0f, 6.0f);
  } else if (hi == rgb.g) {
    h = (rgb.b - rgb.r) / range + 2.0f;
  } else {
    h = (rgb.r - rgb.g) / range + 4.0f;
  }
  return h * 60.0f;
}

inline float HueDistance(float a, float b) {
  float d = std::fabs(a - b);
  return std::min(d, 360.0f - d);
}

// A saturated, not too dark colour within `tolerance` degrees of `hue`.
inline bool OfHue(glm::u8vec3 pixel, float hue, float tolerance = 20.0f) {
  glm::vec3 c = glm::vec3(pixel) / 255.0f;
  float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
  if (hi < 0.2f || (hi - lo) / hi < 0.35f) return false;
  return HueDistance(HueDegrees(c), hue) <= tolerance;
}

}  // namespace frontend::tests
