#pragma once
// A tree that sways at random for ever: it tilts out to a random direction and intensity and
// comes back, each sway lasting longer the stronger it is. Its own random stream keeps the
// scenery from shifting the game's seeded randomness.
#include <glm/gtc/quaternion.hpp>
#include <random>

#include "engine/anim/Curve.h"
#include "engine/core/Component.h"

class TreeSway : public engine::Component {
 public:
  enum class Phase { Resting, Out, Back };

  // ---- scene fields ----
  float minDuration = 1.5f;
  float maxDuration = 3.0f;
  float minIntensity = 2.0f;  // degrees of tilt
  float maxIntensity = 6.0f;
  engine::Curve inCurve = engine::Curve::EaseInOut();
  engine::Curve outCurve = engine::Curve::EaseInOut();
  int seed = 0;  // 0: derived from where the tree stands

  // A uniform value in minIntensity..maxIntensity.
  float RandomIntensity();
  // minDuration at minIntensity rising to maxDuration at maxIntensity.
  float GetDuration(float intensity) const;
  // A tilt of `intensity` degrees towards a random direction, keeping the yaw `yRot`.
  glm::quat RandomRotaion(float intensity, float yRot);

  Phase phase() const { return phase_; }
  float swayDuration() const { return duration_; }

  void Start() override;

 private:
  engine::Routine Sway();

  std::minstd_rand random_;
  Phase phase_ = Phase::Resting;
  float duration_ = 0;
};
