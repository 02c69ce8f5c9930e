#pragma once
// An easing curve: keyframes with tangents, evaluated by cubic Hermite interpolation between
// neighbouring keys and held flat outside the key range. Scene fields take a preset name
// ("linear", "easeInOut", "constant"), a number (a flat curve) or a list of keys.
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/FieldCodec.h"

namespace engine {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;   // slope arriving at the key; an infinite slope holds the previous value
  float outTangent = 0;  // slope leaving the key; an infinite slope holds this key's value
  friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

class Curve {
 public:
  Curve() = default;
  // Keys are kept sorted by time (stable, so equal times keep their order and make a step).
  explicit Curve(std::vector<Keyframe> keys);

  static Curve Linear(float timeStart = 0, float valueStart = 0, float timeEnd = 1,
                      float valueEnd = 1);
  static Curve EaseInOut(float timeStart = 0, float valueStart = 0, float timeEnd = 1,
                         float valueEnd = 1);
  static Curve Constant(float timeStart = 0, float timeEnd = 1, float value = 1);
  // "linear", "easeInOut" or "constant" over 0..1; none for other names.
  static std::optional<Curve> Preset(std::string_view name);
  // The preset name this curve is identical to, or empty.
  std::string_view PresetName() const;

  // 0 for a curve without keys; the key's value for a single key.
  float Evaluate(float time) const;

  const std::vector<Keyframe>& keys() const { return keys_; }
  int length() const { return static_cast<int>(keys_.size()); }
  bool empty() const { return keys_.empty(); }
  void AddKey(const Keyframe& key);

  friend bool operator==(const Curve&, const Curve&) = default;

 private:
  std::vector<Keyframe> keys_;
};

template <>
struct FieldCodec<Curve> : PlainCopy<Curve> {
  static bool Read(const Json& j, Curve& v, FieldReadContext& ctx);
  static Json Write(const Curve& v);
};

}  // namespace engine
