#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/audio/AudioLibrary.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

// Counts heap allocations made while `g_counting` is set (this test binary only).
namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
}  // namespace

void* operator new(std::size_t n) {
  if (g_counting) ++g_allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  return operator new(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  if (g_counting) ++g_allocations;
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept {
  return operator new(n, t);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}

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

  g_allocations = 0;
  g_counting = true;
  play(600);
  g_counting = false;
  EXPECT_EQ(g_allocations.load(), 0);
  EXPECT_EQ(heard.StartCount("Audio/Item"), 11200u);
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
  EXPECT_EQ(heard.StartCount("Audio/Tone"), 5u);
  heard.Stop(5);
  EXPECT_EQ(heard.last()->clip, "Audio/Tone");
  EXPECT_EQ(heard.events().front().voice, 4u);
}

}  // namespace
