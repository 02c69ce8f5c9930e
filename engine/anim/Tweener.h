#pragma once
// Tweens of one value reached through a getter and a setter: plain tweens blend from the value
// at their start to an end value; punches swing away from the start and come back to it.
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Punch.h"
#include "engine/anim/TweenCore.h"

namespace engine {

namespace tween_math {
inline float Blend(float a, float b, float f) {
  return a + (b - a) * f;
}
template <int N>
glm::vec<N, float> Blend(const glm::vec<N, float>& a, const glm::vec<N, float>& b, float f) {
  return a + (b - a) * f;
}
inline glm::quat Blend(const glm::quat& a, const glm::quat& b, float f) {
  return glm::slerp(a, b, f);
}
inline float Offset(float a, float b) {
  return a + b;
}
template <int N>
glm::vec<N, float> Offset(const glm::vec<N, float>& a, const glm::vec<N, float>& b) {
  return a + b;
}
inline glm::quat Offset(const glm::quat& a, const glm::quat& b) {
  return a * b;
}
// Rotation from Euler degrees, applied about Z, then X, then Y like Transform's.
glm::quat EulerDegrees(const glm::vec3& degrees);
}  // namespace tween_math

// The options every plain value tween has, whatever its value type.
class ValueTweenerBase : public TweenCore {
 public:
  using TweenCore::TweenCore;
  bool relative = false;  // the end value is an offset from the start value
  bool from = false;      // run from the end value to the start value
};

template <class T>
class ValueTweener : public ValueTweenerBase {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(const T&)>;

  ValueTweener(const Time& clock, Getter get, Setter set, T end, double duration)
      : ValueTweenerBase(clock, duration), get_(std::move(get)), set_(std::move(set)), end_(end) {}

 protected:
  bool Startup() override {
    const T current = get_();
    const T other = relative ? tween_math::Offset(current, end_) : end_;
    start_ = from ? other : current;
    goal_ = from ? current : other;
    return true;
  }
  void Render(double, double to, bool, bool) override {
    const double d = duration();
    const float f = d > 0 ? Eased(to / d) : 1.0f;
    set_(f == 1.0f ? goal_ : tween_math::Blend(start_, goal_, f));
  }

 private:
  Getter get_;
  Setter set_;
  T end_;
  T start_{};
  T goal_{};
};

// T is glm::vec3 (offset added) or glm::quat (offset in Euler degrees, applied locally).
template <class T>
class PunchTweener : public TweenCore {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(const T&)>;

  PunchTweener(const Time& clock, Getter get, Setter set, const PunchShape& shape, double duration)
      : TweenCore(clock, duration), get_(std::move(get)), set_(std::move(set)), shape_(shape) {}

 protected:
  bool Startup() override {
    start_ = get_();
    return true;
  }
  void Render(double, double to, bool, bool) override {
    const double d = duration();
    const glm::vec3 offset = shape_.Offset(d > 0 ? Eased(to / d) : 1.0f);
    if (offset == glm::vec3(0.0f)) return set_(start_);  // lands exactly on the start
    if constexpr (std::is_same_v<T, glm::quat>) {
      set_(start_ * tween_math::EulerDegrees(offset));
    } else {
      set_(start_ + offset);
    }
  }

 private:
  Getter get_;
  Setter set_;
  PunchShape shape_;
  T start_{};
};

}  // namespace engine
