/*
 * Checks two bounds on audio bookkeeping: playing one-shots every frame stops allocating after a
 * warm-up, and the backend's ring drops its oldest records when full. The allocation count is
 * compared before and after a run, so the warm-up has to come first.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/audio/AudioLibrary.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "tests/support/CountingAllocator.h"

using orchard::testing::Allocations;

using namespace engine;

namespace {

TEST(AudioSteadyStateTest, OneShotPerItemAllocatesNothingOnceWarm) {
  World world;
  auto clip = world.GetOrEmplace<AudioLibrary>().Register("Audio/Item", 0.1);
  auto& source = world.CreateObject("SfxAudioSource").AddComponent<AudioSource>();
  source.playOnAwake = false;
  auto& heard = *world.GetOrEmplace<AudioOutput>().headless();
  auto play = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      source.PlayOneShot(clip);  // an item lands every frame
      source.PlayOneShot(clip, 0.5f);
      world.Step();
    }
  };
  play(5000);  // fills the record ring and every list to its working size

  const long before = Allocations();
  play(600);
  EXPECT_EQ(Allocations() - before, 0);
  // Two starts in each of 5000 + 600 frames.
  EXPECT_EQ(heard.StartCount("Audio/Item"), 11200u);
  // 0.1 s is 6 frames, so about 12 voices overlap; 14 leaves room for one more frame.
  EXPECT_LE(world.Get<AudioOutput>()->activeVoices(), 14u);  // 0.1 s of two a frame
}

TEST(AudioSteadyStateTest, RingKeepsTheLatestRecordsInOrder) {
  HeadlessAudioBackend heard(3);
  auto clip = std::make_shared<const AudioClip>(AudioClip{"Audio/Tone", 1.0, {}});
  for (VoiceId v = 1; v <= 5; ++v)
    heard.Start(v, VoiceStart{clip, 0.1f * static_cast<float>(v)});
  auto events = heard.events();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].voice, 3u);
  EXPECT_EQ(events[2].voice, 5u);
  // Start counts are kept apart from the ring: five are counted though just voices 3, 4 and 5 are
  // left.
  EXPECT_EQ(heard.StartCount("Audio/Tone"), 5u);
  // The stop record pushes out voice 3, and it names the clip although the call gives just a voice
  // id.
  heard.Stop(5);
  EXPECT_EQ(heard.last()->clip, "Audio/Tone");
  EXPECT_EQ(heard.events().front().voice, 4u);
}

}  // namespace
