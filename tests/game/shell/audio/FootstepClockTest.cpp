// The footstep events of a walk: alternate feet one interval apart while walking, restart on
// the first foot after a stop, and reach the step sounds through WalkSfx at half volume.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioLibrary.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/store/Prefs.h"
#include "game/shell/audio/AudioManager.h"
#include "game/shell/audio/FootstepClock.h"
#include "game/shell/audio/WalkSfx.h"

namespace {

// Hangs an Animator and a FootstepClock on one object and turns the two step events into digits
// appended to `steps`, so a test reads the order of the feet as a string. The tests set the
// animator's "speed" value, advance whole frames and compare the string, which makes both a
// missing step and an early one visible. The last test leaves the clock out: it calls WalkSfx
// directly and reads what the headless audio output recorded.
class FootstepClockTest : public ::testing::Test {
 protected:
  FootstepClockTest() {
    auto& object = world.CreateObject("Player");
    animator = &object.AddComponent<engine::Animator>();
    clock = &object.AddComponent<FootstepClock>();
    clock->animator = animator;
    clock->stepInterval = 0.25f;  // 15 frames of 1/60 s
    clock->onFirstStep.AddListener([this] { steps += "1"; });
    clock->onSecondStep.AddListener([this] { steps += "2"; });
    // This frame runs before a test has set a speed, so it adds nothing to the first stride.
    world.Step();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i)
      world.Step();
  }

  engine::World world{3};
  engine::Animator* animator = nullptr;
  FootstepClock* clock = nullptr;
  std::string steps;
};

TEST_F(FootstepClockTest, StandingStillRaisesNoStep) {
  Frames(120);
  EXPECT_EQ(steps, "");
  // Above zero but under the walking threshold, so the test fails if the slightest movement counts
  // as walking; 120 frames would hold eight intervals.
  animator->SetFloat("speed", 0.05f);
  Frames(120);
  EXPECT_EQ(steps, "") << "below the walking speed";
}

TEST_F(FootstepClockTest, WalkingAlternatesFeetOneIntervalApart) {
  animator->SetFloat("speed", 3.0f);
  // 14/60 s is about 0.233 s, just short of the 0.25 s interval; the next frame completes it.
  Frames(14);
  EXPECT_EQ(steps, "");
  Frames(1);
  EXPECT_EQ(steps, "1");
  Frames(15);
  EXPECT_EQ(steps, "12");
  Frames(30);
  EXPECT_EQ(steps, "1212");
}

TEST_F(FootstepClockTest, AStopRestartsOnTheFirstFootAFullStrideIn) {
  animator->SetFloat("speed", 3.0f);
  Frames(15);
  animator->SetFloat("speed", 0.0f);
  Frames(10);
  animator->SetFloat("speed", 3.0f);
  // If the 10 standing frames counted towards the stride, the step would come after 5 more frames,
  // not 15. The second "1" shows that the foot order starts over too.
  Frames(14);
  EXPECT_EQ(steps, "1");
  Frames(1);
  EXPECT_EQ(steps, "11");
}

TEST_F(FootstepClockTest, WithoutAnAnimatorOrAnIntervalItStaysQuiet) {
  animator->SetFloat("speed", 3.0f);
  clock->stepInterval = 0.0f;
  Frames(60);
  // With the interval valid again, the null animator is the only thing left to keep the clock
  // quiet.
  clock->stepInterval = 0.25f;
  clock->animator = nullptr;
  Frames(60);
  EXPECT_EQ(steps, "");
}

TEST(WalkSfx, StepsPlayTheirSoundsAtHalfVolumeAndNothingWithoutAManager) {
  engine::World world{3};
  WalkSfx& walk = world.CreateObject("Gfx").AddComponent<WalkSfx>();
  walk.FirstStep();  // no manager yet: nothing to reach, nothing breaks
  world.Emplace<engine::Prefs>(engine::PrefsSettings{.inMemory = true});
  auto& library = world.GetOrEmplace<engine::AudioLibrary>();
  library.Register("Audio/Step1", 0.1);
  library.Register("Audio/Step2", 0.1);
  auto& sfx = world.CreateObject("Sfx").AddComponent<engine::AudioSource>();
  sfx.playOnAwake = false;
  auto& audio = world.CreateObject("Audio").AddComponent<AudioManager>();
  audio.SfxAudioSource = &sfx;
  world.Step();
  walk.FirstStep();
  walk.SecondStep();
  auto& heard = *world.GetOrEmplace<engine::AudioOutput>().headless();
  // One start, though FirstStep was called twice: the call made before there was a manager was
  // dropped, not held back and played later.
  ASSERT_EQ(heard.Starts("Audio/Step1").size(), 1u);
  ASSERT_EQ(heard.Starts("Audio/Step2").size(), 1u);
  EXPECT_FLOAT_EQ(heard.Starts("Audio/Step1")[0].volume, 0.5f);
  EXPECT_FLOAT_EQ(heard.Starts("Audio/Step2")[0].volume, 0.5f);
}

}  // namespace
