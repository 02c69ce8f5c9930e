#pragma once
// The standard easing functions of tweens, mapping progress 0..1 to a blend factor that starts
// at 0 and ends at 1 (Back and Elastic overshoot in between). Tweens default to OutQuad.
#include "engine/core/FieldCodec.h"

namespace engine {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
};

// What a tween uses when nobody chose an ease, as in the common tweening libraries.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Progress is clamped to 0..1 first; the result is exactly 0 at 0 and exactly 1 at 1.
float EaseValue(Ease ease, float progress);

extern const char* const kEaseNames[];
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

template <>
struct EnumNames<Ease> {
  static constexpr const char* const* names = kEaseNames;
  static constexpr int count = kEaseCount;
};

}  // namespace engine
