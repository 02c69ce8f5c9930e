#pragma once
// Frame time of a world: scaled and unscaled deltas and totals, time scale, frame count.
// Headless runs use a fixed step; windowed runs feed measured deltas, clamped.
#include <cstdint>

namespace engine {

class Time {
 public:
  static constexpr double kDefaultStep = 1.0 / 60.0;
  static constexpr double kMaxDelta = 0.1;  // a long hitch must not teleport the game

  float deltaTime() const { return static_cast<float>(delta_); }
  float unscaledDeltaTime() const { return static_cast<float>(unscaledDelta_); }
  double time() const { return time_; }
  double unscaledTime() const { return unscaledTime_; }
  float timeScale() const { return scale_; }
  void SetTimeScale(float scale) { scale_ = scale < 0 ? 0 : scale; }
  std::uint64_t frameCount() const { return frames_; }

  // Advances one frame by `unscaled` seconds of real time, clamped to kMaxDelta.
  void Advance(double unscaled) {
    if (unscaled < 0) unscaled = 0;
    if (unscaled > kMaxDelta) unscaled = kMaxDelta;
    unscaledDelta_ = unscaled;
    delta_ = unscaled * scale_;
    unscaledTime_ += unscaled;
    time_ += delta_;
    ++frames_;
  }

 private:
  double delta_ = 0;
  double unscaledDelta_ = 0;
  double time_ = 0;
  double unscaledTime_ = 0;
  float scale_ = 1;
  std::uint64_t frames_ = 0;
};

}  // namespace engine
