/*
 * Rotates the object between its starting rotation and a random tilt in an endless routine. Start
 * seeds the random stream and launches Sway. Each round draws an intensity, derives the duration
 * and the target rotation from it, then runs the time `t` up to the duration and back down to
 * zero, with a curve shaping each way.
 */
#include "game/shell/presentation/TreeSway.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace {
// Normalised linear blend, along the shorter way round.
glm::quat Blend(const glm::quat& a, glm::quat b, float t) {
  // A quaternion and its negative are the same rotation; flipping the sign picks the shorter path.
  if (glm::dot(a, b) < 0) b = -b;
  const glm::quat q = a * (1 - t) + b * t;
  const float length = glm::length(q);
  return length > 1e-6f ? q / length : a;
}
}  // namespace

float TreeSway::RandomIntensity() {
  if (maxIntensity <= minIntensity) return minIntensity;
  return std::uniform_real_distribution<float>(minIntensity, maxIntensity)(random_);
}

float TreeSway::GetDuration(float intensity) const {
  float p = 0;
  // With the defaults, 4 degrees gives p = 0.5 and 2.25 seconds. Equal limits would divide by
  // zero, so they give minDuration.
  if (maxIntensity != minIntensity) {
    p = std::clamp((intensity - minIntensity) / (maxIntensity - minIntensity), 0.0f, 1.0f);
  }
  return minDuration + (maxDuration - minDuration) * p;
}

glm::quat TreeSway::RandomRotaion(float intensity, float yRot) {
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  glm::vec2 point;
  // Points outside the unit circle are drawn again; keeping the square's corners would favour
  // diagonal directions.
  do {
    point = {unit(random_), unit(random_)};
  } while (glm::dot(point, point) > 1.0f);
  const float length = glm::length(point);
  // A point almost at the centre has no direction and gives no tilt.
  const glm::vec2 direction = length < 0.00001f ? glm::vec2(0) : point / length;
  return engine::QuatFromEuler({direction.x * intensity, yRot, direction.y * intensity});
}

void TreeSway::Start() {
  if (seed == 0) {
    const glm::vec3 p = transform().position();
    const std::size_t h =
        std::hash<float>()(p.x) ^ (std::hash<float>()(p.z) << 1) ^ (std::hash<float>()(p.y) << 2);
    // The result lies in 1..2147483646, the valid states of minstd_rand.
    random_.seed(static_cast<std::uint32_t>(h % 2147483646u) + 1);
  } else {
    random_.seed(static_cast<std::uint32_t>(seed));
  }
  StartRoutine(Sway(), "TreeSway");
}

engine::Routine TreeSway::Sway() {
  // Taken once, so that every sway returns to the same pose and errors do not add up.
  const glm::quat start = transform().localRotation();
  float yaw = std::fmod(engine::EulerFromQuat(start).y, 360.0f);
  // Brings the yaw into 0..360: -10 becomes 350.
  if (yaw < 0) yaw += 360.0f;
  // Lives outside the loop, so the small overshoot below zero carries into the next sway.
  float t = 0;
  for (;;) {
    const float intensity = RandomIntensity();
    duration_ = GetDuration(intensity);
    const glm::quat target = RandomRotaion(intensity, yaw);
    if (duration_ <= 0) {  // nothing to animate; never spin without yielding
      phase_ = Phase::Resting;
      co_await engine::NextFrame();
      continue;
    }
    phase_ = Phase::Out;
    while (t < duration_) {
      t += time().deltaTime();
      transform().SetLocalRotation(Blend(start, target, inCurve.Evaluate(t / duration_)));
      co_await engine::NextFrame();
    }
    phase_ = Phase::Back;
    while (t > 0) {
      t -= time().deltaTime();
      transform().SetLocalRotation(Blend(start, target, outCurve.Evaluate(t / duration_)));
      co_await engine::NextFrame();
    }
  }
}

ORCHARD_REFLECT(TreeSway) {
  r.Field("minDuration", &TreeSway::minDuration);
  r.Field("maxDuration", &TreeSway::maxDuration);
  r.Field("minIntensity", &TreeSway::minIntensity);
  r.Field("maxIntensity", &TreeSway::maxIntensity);
  r.Field("inCurve", &TreeSway::inCurve);
  r.Field("outCurve", &TreeSway::outCurve);
  r.Field("seed", &TreeSway::seed);
}
