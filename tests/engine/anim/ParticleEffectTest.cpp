/*
 * Steps a particle effect through simulated time and checks how many particles live, where they
 * are and whether the effect counts as playing. The fixture creates the component on a dormant
 * object; a test sets the fields, calls Finish to bring the object to life, then steps the world.
 * Emission comes from a steady rate, from a burst on Play, or both.
 */
#include <gtest/gtest.h>

#include "engine/anim/ParticleEffect.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

class ParticleTest : public ::testing::Test {
 protected:
  // Must be declared before object and fx, whose initialisers use it in declaration order.
  World world;
  SceneObject& object = world.CreateDormant("dust");
  ParticleEffect& fx = object.AddComponent<ParticleEffect>();

  void Finish() { world.FinishBuilding(object); }
};

TEST_F(ParticleTest, PlaysOnAwakeAndEmitsAtItsRate) {
  fx.rate = 30;
  fx.lifetime = 10;
  Finish();
  EXPECT_TRUE(fx.isPlaying());
  world.StepSeconds(1.0);
  // 30 per second for one second, give or take a particle due right at the last step. The lifetime
  // of 10 s keeps any from dying meanwhile.
  EXPECT_NEAR(fx.particleCount(), 30, 1);
}

TEST_F(ParticleTest, StopEndsPlayingAtOnceAndParticlesLiveOut) {
  fx.rate = 60;
  fx.lifetime = 0.5f;
  Finish();
  world.StepSeconds(0.25);
  fx.Stop();
  EXPECT_FALSE(fx.isPlaying()) << "a stopped effect can be played again the same frame";
  EXPECT_GT(fx.particleCount(), 0);
  // Longer than the 0.5 s lifetime, so even a particle born just before Stop has expired.
  world.StepSeconds(0.6);
  EXPECT_EQ(fx.particleCount(), 0);
  EXPECT_TRUE(fx.isStopped());
}

TEST_F(ParticleTest, OneShotBurstFinishesByItself) {
  fx.looping = false;
  fx.playOnAwake = false;
  fx.rate = 0;
  fx.burstCount = 12;
  fx.lifetime = 0.5f;
  fx.duration = 0.2f;
  Finish();
  EXPECT_FALSE(fx.isPlaying());
  fx.Play();
  EXPECT_EQ(fx.particleCount(), 12);
  fx.Play();  // a one-shot plays again (another puff)
  EXPECT_EQ(fx.particleCount(), 24);
  world.StepSeconds(0.6);
  EXPECT_FALSE(fx.isPlaying());
  EXPECT_EQ(fx.particleCount(), 0);
}

TEST_F(ParticleTest, ParticlesFlyUpTheEmitterAxisAndFade) {
  fx.playOnAwake = false;
  fx.rate = 0;
  fx.spread = 0;
  fx.speed = 2;
  fx.burstCount = 1;
  fx.lifetime = 1;
  fx.colour = {1, 0.5f, 0, 1};
  object.transform().SetPosition({5, 0, 0});
  object.transform().SetLocalEulerAngles({0, 0, 90});  // up axis now points along -x
  Finish();
  fx.Play();
  world.StepSeconds(0.5);
  ASSERT_EQ(fx.particleCount(), 1);
  const Particle& p = fx.particles()[0];
  // Half a second at speed 2 covers 1 unit, from x = 5 to 4. Half the 1 s lifetime is gone as
  // well, so alpha has dropped from 1 to 0.5.
  EXPECT_NEAR(p.position.x, 4.0f, 1e-3f);
  EXPECT_NEAR(p.position.y, 0.0f, 1e-3f);
  EXPECT_NEAR(p.colour.a, 0.5f, 0.02f);
  EXPECT_FLOAT_EQ(p.colour.g, 0.5f);
}

TEST_F(ParticleTest, CapAndDeactivation) {
  fx.rate = 1000;
  fx.lifetime = 5;
  fx.maxParticles = 50;
  Finish();
  // Without the cap, 1000 per second would give about 500 particles by now.
  world.StepSeconds(0.5);
  EXPECT_EQ(fx.particleCount(), 50);
  object.SetActive(false);
  EXPECT_EQ(fx.particleCount(), 0);
  EXPECT_FALSE(fx.isPlaying());
  object.SetActive(true);
  EXPECT_TRUE(fx.isPlaying()) << "plays again when the object comes back";
}

}  // namespace
