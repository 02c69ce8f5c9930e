#pragma once
// A simple particle emitter whose particles the renderer draws as camera-facing billboards.
// Particles live in world space: they are born at the emitter, fly along the emitter's up axis
// within a cone, fall with gravity, and fade out over their life. Simulated on scaled time.
#include <cstdint>
#include <glm/glm.hpp>
#include <random>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

struct Particle {
  glm::vec3 position{0.0f};
  glm::vec3 velocity{0.0f};
  float size = 0;
  glm::vec4 colour{1.0f};  // alpha already faded by age
  float age = 0;
  float lifetime = 0;
};

class ParticleEffect : public Component {
 public:
  // ---- scene fields ----
  float rate = 10;     // particles per second while emitting
  float lifetime = 1;  // seconds
  float speed = 1;     // units per second at birth
  float spread = 25;   // half-angle of the emission cone around the up axis, degrees
  float radius = 0;    // births spread over a sphere of this radius
  float gravity = 0;   // units per second squared, downwards
  glm::vec4 colour{1.0f};
  float size = 0.2f;
  int burstCount = 0;  // emitted at once on every Play
  float duration = 1;  // seconds of emission when not looping
  bool looping = true;
  bool playOnAwake = true;  // plays whenever the object becomes active
  bool fadeOut = true;
  int maxParticles = 200;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // Starts emitting (and fires the burst). Playing a looping effect that emits does nothing.
  void Play();
  // Stops emitting; live particles finish their lives unless `clear`.
  void Stop(bool clear);
  void Stop() { Stop(false); }
  void Clear() { particles_.clear(); }
  // From Play until Stop, or until a finished effect's last particle has died.
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  bool isStopped() const { return !playing_ && particles_.empty(); }

  const std::vector<Particle>& particles() const { return particles_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }

 private:
  void Emit(int count);
  void Simulate(float dt);
  glm::vec3 RandomDirection();

  std::vector<Particle> particles_;
  std::minstd_rand random_{12345};  // own stream: visuals must not shift the game's randomness
  float emitTime_ = 0;
  float pending_ = 0;  // fraction of a particle carried to the next frame
  bool playing_ = false;
  bool emitting_ = false;
};

}  // namespace engine
