// Tween callbacks run without being copied: whatever they capture, a replayed tween allocates
// nothing for them, and a callback that replaces itself while it runs is not destroyed under
// its own feet.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/anim/TransformTweens.h"
#include "engine/anim/Tweens.h"
#include "engine/core/World.h"
#include "tests/support/CountingAllocator.h"

using namespace engine;
using orchard::testing::Allocations;

namespace {

class TweenCallbacksTest : public ::testing::Test {
 protected:
  World world;
  Transform& t = world.CreateObject("crate").transform();
};

TEST_F(TweenCallbacksTest, AReplayedTweenRunsABigCallbackWithoutAllocating) {
  // Far more than std::function keeps inline: copying it would allocate at every completion.
  std::array<long, 8> tally{};
  int completions = 0;
  Tween tween = DOScale(t, 2.0f, 0.1f).SetAutoKill(false).OnComplete([tally, &completions] {
    completions += static_cast<int>(tally.size()) - 7;
  });
  auto replay = [&](int times) {
    for (int i = 0; i < times; ++i) {
      tween.Restart();
      world.StepSeconds(0.2);
    }
  };
  replay(3);  // the runner's lists reach their working size
  const long before = Allocations();
  replay(50);
  EXPECT_EQ(Allocations() - before, 0);
  EXPECT_EQ(completions, 53);
}

TEST_F(TweenCallbacksTest, ACallbackThatReplacesItselfFinishesWithItsOwnCapture) {
  std::string seen;
  Tween tween = DOScale(t, 2.0f, 0.1f).SetAutoKill(false);
  const std::string first = "first callback, long enough to live on the heap";
  tween.OnComplete([&seen, &tween, first] {
    tween.OnComplete([&seen] { seen += "|second"; });
    seen += first;  // its capture must still be alive after the replacement
  });
  world.StepSeconds(0.2);
  tween.Restart();
  world.StepSeconds(0.2);
  EXPECT_EQ(seen, first + "|second");
}

TEST_F(TweenCallbacksTest, ACallbackThatRestartsAndCompletesItsTweenRunsAgainInside) {
  int calls = 0;
  Tween tween = DOScale(t, 2.0f, 0.1f).SetAutoKill(false);
  tween.OnComplete([&calls, &tween] {
    if (++calls == 1) {
      tween.Restart();
      tween.Complete(true);  // the same callback, while its first run is on the stack
    }
  });
  world.StepSeconds(0.2);
  EXPECT_EQ(calls, 2);
}

}  // namespace
