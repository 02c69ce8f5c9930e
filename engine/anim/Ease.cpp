/*
 * Maps tween progress to a blend factor with one formula per ease. EaseValue is the entry point:
 * it settles progress at or beyond the ends itself and passes the rest to Curve01, which picks the
 * formula. Several formulas miss 0 or 1 slightly or are undefined outside that range, so they rely
 * on this.
 */
#include "engine/anim/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

const char* const kEaseNames[] = {
    "Linear",    "InSine",     "OutSine",    "InOutSine",    "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic", "InQuart",      "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",     "OutExpo",      "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InElastic",  "OutElastic", "InOutElastic", "InBack",    "OutBack",    "InOutBack",
    "InBounce",  "OutBounce",  "InOutBounce"};
// Catches a missing or extra name but not a swapped one; the names must follow the enum's order.
static_assert(sizeof(kEaseNames) / sizeof(kEaseNames[0]) == kEaseCount);

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;  // overshoot of about 10 %

// Four parabolas of equal steepness, each later one with a higher floor, joined where both sides
// reach 1. For t = 0.5 the second applies: u is about -0.04545, giving 0.015625 + 0.75 = 0.765625.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  auto arc = [&](float centre, float floor) {
    float u = t - centre / d;
    return n * u * u + floor;
  };
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) return arc(1.5f, 0.75f);
  if (t < 2.5f / d) return arc(2.25f, 0.9375f);
  return arc(2.625f, 0.984375f);
}

// A sine with a period of 0.3 whose swing shrinks by 2^-10 over the run. At t = 1 it still gives
// about 1.0005, which EaseValue replaces with 1.
float OutElastic(float t) {
  constexpr float c = 2 * kPi / 3;
  return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c) + 1;
}

// The mirror image of OutElastic: equal to 1 - OutElastic(1 - t).
float InElastic(float t) {
  constexpr float c = 2 * kPi / 3;
  return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * c);
}

float InOutElastic(float t) {
  constexpr float c = 2 * kPi / 4.5f;
  // The phase makes the sine -1 at t = 0.5, so both halves meet at 0.5.
  float s = std::sin((20 * t - 11.125f) * c);
  return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * s) / 2
                  : (std::pow(2.0f, -20 * t + 10) * s) / 2 + 1;
}

float InOutPow(float t, float p) {
  return t < 0.5f ? std::pow(2.0f, p - 1) * std::pow(t, p) : 1 - std::pow(-2 * t + 2, p) / 2;
}

float Curve01(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
      return InOutPow(t, 2);
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic:
      return InOutPow(t, 3);
    case Ease::InQuart:
      return std::pow(t, 4.0f);
    case Ease::OutQuart:
      return 1 - std::pow(1 - t, 4.0f);
    case Ease::InOutQuart:
      return InOutPow(t, 4);
    case Ease::InQuint:
      return std::pow(t, 5.0f);
    case Ease::OutQuint:
      return 1 - std::pow(1 - t, 5.0f);
    case Ease::InOutQuint:
      return InOutPow(t, 5);
    case Ease::InExpo:
      return std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo:
      return 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InCirc:
      return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc:
      return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                      : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    case Ease::InElastic:
      return InElastic(t);
    case Ease::OutElastic:
      return OutElastic(t);
    case Ease::InOutElastic:
      return InOutElastic(t);
    case Ease::InBack:
      return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      float u = t - 1;
      return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
      // The larger constant strengthens the overshoot, as each half is squeezed into half the time
      // and height.
      constexpr float c = kBack * 1.525f;
      return t < 0.5f ? (4 * t * t * ((c + 1) * 2 * t - c)) / 2
                      : ((2 * t - 2) * (2 * t - 2) * ((c + 1) * (t * 2 - 2) + c) + 2) / 2;
    }
    case Ease::InBounce:
      return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      // Each half runs a full bounce at double speed and half height: t = 0.25 gives (1 -
      // 0.765625) / 2 = 0.1171875.
      return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  // Reached only by a value outside the enum, which then eases linearly.
  return t;
}

}  // namespace

float EaseValue(Ease ease, float progress) {
  if (!(progress > 0)) return 0;  // also catches NaN
  if (progress >= 1) return 1;
  return Curve01(ease, progress);
}

}  // namespace engine
