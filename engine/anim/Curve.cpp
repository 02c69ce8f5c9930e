/*
 * Builds and samples keyframe curves. The constructor and AddKey both keep the keys in time order,
 * which Evaluate needs for its binary search before Hermite blends the two keys around the given
 * time. The presets are ordinary two-key curves, so PresetName recognises one by comparing keys.
 */
#include "engine/anim/Curve.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float Hermite(const Keyframe& a, const Keyframe& b, float time) {
  const float span = b.time - a.time;
  if (span <= 0) return b.value;
  // Tangents are slopes per unit of time, while the blend below runs on s from 0 to 1, hence the
  // scaling by span. With flat tangents and values 0 to 1, s = 0.25 gives 0.15625.
  const float m0 = a.outTangent * span;
  const float m1 = b.inTangent * span;
  if (!std::isfinite(m0) || !std::isfinite(m1)) return a.value;  // stepped key
  const float s = (time - a.time) / span;
  const float s2 = s * s;
  const float s3 = s2 * s;
  return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * m0 + (-2 * s3 + 3 * s2) * b.value +
         (s3 - s2) * m1;
}

bool ByTime(const Keyframe& a, const Keyframe& b) {
  return a.time < b.time;
}

}  // namespace

Curve::Curve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(), ByTime);
}

Curve Curve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  const float span = timeEnd - timeStart;
  const float slope = span == 0 ? 0 : (valueEnd - valueStart) / span;
  return Curve({{timeStart, valueStart, 0, slope}, {timeEnd, valueEnd, slope, 0}});
}

Curve Curve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  return Curve({{timeStart, valueStart, 0, 0}, {timeEnd, valueEnd, 0, 0}});
}

Curve Curve::Constant(float timeStart, float timeEnd, float value) {
  return Curve({{timeStart, value, 0, 0}, {timeEnd, value, 0, 0}});
}

std::optional<Curve> Curve::Preset(std::string_view name) {
  if (name == "linear") return Linear();
  if (name == "easeInOut") return EaseInOut();
  if (name == "constant") return Constant();
  return std::nullopt;
}

std::string_view Curve::PresetName() const {
  for (std::string_view name : {"linear", "easeInOut", "constant"}) {
    // An exact comparison, tangents included. A name listed here must also be known to Preset, or
    // there is no curve to dereference.
    if (*this == *Preset(name)) return name;
  }
  return {};
}

void Curve::AddKey(const Keyframe& key) {
  keys_.insert(std::upper_bound(keys_.begin(), keys_.end(), key, ByTime), key);
}

float Curve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // Finds the first key later than time, so at an inner time shared by several keys the last of
  // them gives the value.
  auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
  return Hermite(*(next - 1), *next, time);
}

}  // namespace engine
