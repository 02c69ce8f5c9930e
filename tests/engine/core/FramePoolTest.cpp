// The pool that recycles routine frames: blocks come back for the next frame of their size, and
// under AddressSanitizer a released frame is poisoned, so a use after its release is reported.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/FramePool.h"
#include "engine/core/World.h"

#if defined(__SANITIZE_ADDRESS__)
#define ORCHARD_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORCHARD_TEST_ASAN 1
#endif
#endif

using namespace engine;

namespace {

struct Host : Component {};

// Publishes the address of one of its frame's locals, then waits for ever.
Routine Publish(int** local) {
  int value = 42;
  *local = &value;
  for (;;)
    co_await NextFrame();
}

TEST(FramePool, AReleasedBlockIsHandedOutAgainWholeForTheNextFrameOfItsSize) {
  void* first = FramePool::Allocate(150);
  std::memset(first, 1, 150);
  FramePool::Free(first, 150);
  void* again = FramePool::Allocate(140);
  EXPECT_EQ(again, first) << "frames of one size class share blocks";
  std::memset(again, 2, 140);  // under AddressSanitizer: usable again after its release
  FramePool::Free(again, 140);
}

#ifdef ORCHARD_TEST_ASAN
constexpr bool kAsan = true;
#else
constexpr bool kAsan = false;
#endif

int Read(const volatile int* p) {
  return *p;
}

TEST(FramePoolDeathTest, AStoppedRoutinesFrameUsedAfterItsReleaseIsReported) {
  if (!kAsan) GTEST_SKIP() << "only AddressSanitizer sees a use of a recycled block";
  World world;
  auto& host = world.CreateObject("host").AddComponent<Host>();
  int* local = nullptr;
  RoutineHandle h = host.StartRoutine(Publish(&local));
  world.Step();
  ASSERT_NE(local, nullptr);
  EXPECT_EQ(Read(local), 42) << "readable while the routine runs";
  h.Stop();
  world.Step();
  EXPECT_DEATH(Read(local), "use-after-poison");
}

TEST(FramePoolDeathTest, BytesPastTheFramesSizeAreReported) {
  if (!kAsan) GTEST_SKIP() << "only AddressSanitizer sees a use past the frame";
  auto* block = static_cast<char*>(FramePool::Allocate(100));
  block[99] = 1;
  EXPECT_DEATH(block[100] = 1, "use-after-poison");
  FramePool::Free(block, 100);
}

}  // namespace
