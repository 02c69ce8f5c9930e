#pragma once
// The seeded generator behind all game randomness, so a run is reproducible from its seed.
#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) : engine_(seed) {}
  void Seed(std::uint64_t seed) { engine_.seed(seed); }

  // Integer in [min, max) like the engine's int range; returns min when the range is empty.
  int Range(int min, int max) {
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(engine_);
  }
  // Float in [min, max].
  float Range(float min, float max) {
    if (max <= min) return min;
    return std::uniform_real_distribution<float>(min, max)(engine_);
  }
  float Value() { return Range(0.0f, 1.0f); }
  std::mt19937_64& Engine() { return engine_; }

 private:
  std::mt19937_64 engine_;
};

}  // namespace engine
