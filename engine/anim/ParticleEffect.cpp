/*
 * Simulates a particle emitter on the CPU. Play starts emission with a burst, and each Update
 * first ages and moves the living particles, then adds the births due from rate. Emission of a
 * non-looping effect ends after duration, but the effect counts as playing until its last particle
 * dies.
 */
#include "engine/anim/ParticleEffect.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/Registry.h"
#include "engine/core/Time.h"

namespace engine {

void ParticleEffect::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleEffect::OnDisable() {
  Stop(true);
}

void ParticleEffect::Play() {
  // A looping effect that is already emitting ignores Play. A non-looping one restarts its timer
  // and bursts again, keeping the particles it has.
  if (emitting_ && looping) return;
  particles_.reserve(static_cast<std::size_t>(std::max(0, maxParticles)));
  playing_ = true;
  emitting_ = true;
  emitTime_ = 0;
  pending_ = 0;
  Emit(burstCount);
}

// Without clear, living particles stay, and Update goes on simulating them until they expire.
void ParticleEffect::Stop(bool clear) {
  playing_ = false;
  emitting_ = false;
  if (clear) Clear();
}

void ParticleEffect::Update() {
  const float dt = time().deltaTime();
  // Runs before Emit so that new particles are not aged or moved in the frame they are born.
  Simulate(dt);
  if (emitting_) {
    emitTime_ += dt;
    pending_ += rate * dt;
    const int births = static_cast<int>(pending_);
    // Carries the fraction over: at rate 10 and dt 0.25, 2.5 gives two births and leaves 0.5, so
    // the next frame gives three.
    pending_ -= static_cast<float>(births);
    Emit(births);
    if (!looping && emitTime_ >= duration) emitting_ = false;
  }
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleEffect::Simulate(float dt) {
  for (std::size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The last particle fills the gap and i stays put, so that the moved one is simulated too.
      // Particle order is not preserved.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
    // Starting from the base colour each step keeps the fade from compounding: age 0.5 of 2 gives
    // 0.75 of the base alpha.
    p.colour = colour;
    if (fadeOut) p.colour.a *= 1 - p.age / p.lifetime;
    ++i;
  }
}

glm::vec3 ParticleEffect::RandomDirection() {
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  // spread is the half-angle around the local y axis: 0 sends all particles straight along it, 90
  // covers a hemisphere and 180 the full sphere.
  const float cosMax = std::cos(glm::radians(std::clamp(spread, 0.0f, 180.0f)));
  const float cosTheta = 1 - unit(random_) * (1 - cosMax);  // uniform over the cone's cap
  const float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
  const float phi = unit(random_) * glm::two_pi<float>();
  const glm::vec3 local(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
  return transform().rotation() * local;
}

void ParticleEffect::Emit(int count) {
  // Also keeps Simulate from dividing by a zero lifetime.
  if (lifetime <= 0) return;
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  const glm::vec3 origin = transform().position();
  // Births beyond maxParticles are dropped, not postponed, as Update has already taken them off
  // pending_.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    Particle p;
    p.position = origin + glm::vec3(unit(random_), unit(random_), unit(random_)) * radius;
    p.velocity = RandomDirection() * speed;
    p.size = size;
    p.colour = colour;
    p.lifetime = lifetime;
    particles_.push_back(p);
  }
}

ORCHARD_REFLECT(ParticleEffect) {
  r.Field("rate", &ParticleEffect::rate);
  r.Field("lifetime", &ParticleEffect::lifetime);
  r.Field("speed", &ParticleEffect::speed);
  r.Field("spread", &ParticleEffect::spread);
  r.Field("radius", &ParticleEffect::radius);
  r.Field("gravity", &ParticleEffect::gravity);
  r.Field("colour", &ParticleEffect::colour);
  r.Field("size", &ParticleEffect::size);
  r.Field("burstCount", &ParticleEffect::burstCount);
  r.Field("duration", &ParticleEffect::duration);
  r.Field("looping", &ParticleEffect::looping);
  r.Field("playOnAwake", &ParticleEffect::playOnAwake);
  r.Field("fadeOut", &ParticleEffect::fadeOut);
  r.Field("maxParticles", &ParticleEffect::maxParticles);
  r.Method("Play", &ParticleEffect::Play);
  // The cast picks the overload of Stop that takes no argument.
  r.Method("Stop", static_cast<void (ParticleEffect::*)()>(&ParticleEffect::Stop));
  r.Method("Clear", &ParticleEffect::Clear);
}

}  // namespace engine
