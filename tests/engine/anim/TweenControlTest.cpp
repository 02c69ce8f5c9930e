/*
 * Steps a World by known amounts of time and compares a crate's transform with values worked out
 * by hand, to pin how tweens start, pause, loop, rewind, complete and end. The fixture's tween is
 * linear, so position is proportional to elapsed time, and its completion callback adds to a
 * counter the tests read. A test configures the returned handle first and then steps the world,
 * which advances the tween; Restart and Kill(true) move the target without a step. The last test
 * owns its world so that a handle can outlive it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/TransformTweens.h"
#include "engine/anim/Tweens.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

class TweenControl : public ::testing::Test {
 protected:
  // Declaration order matters: object is created by world and t is taken from object, so world
  // must be initialised first.
  World world;
  SceneObject& object = world.CreateObject("crate");
  Transform& t = object.transform();
  int completions = 0;

  Tween MoveX(float to, float seconds) {
    return DOLocalMove(t, {to, 0, 0}, seconds).SetEase(Ease::Linear).OnComplete([this] {
      ++completions;
    });
  }
  float x() const { return t.localPosition().x; }
};

TEST_F(TweenControl, RunsOnGameTimeFromTheFrameItWasMade) {
  MoveX(10, 1.0f);
  world.StepSeconds(0.25);
  EXPECT_NEAR(x(), 2.5f, 1e-4f);
  world.time().SetTimeScale(0);
  world.StepSeconds(0.5);
  EXPECT_NEAR(x(), 2.5f, 1e-4f) << "frozen while time stands still";
  // At twice the speed 0.25 s counts as 0.5 s, so x goes from 2.5 to 7.5.
  world.time().SetTimeScale(2);
  world.StepSeconds(0.25);
  EXPECT_NEAR(x(), 7.5f, 1e-4f);
}

TEST_F(TweenControl, IgnoringTheTimeScaleUsesRealTime) {
  MoveX(10, 1.0f).SetUpdate(true);
  world.time().SetTimeScale(0);
  world.StepSeconds(0.5);
  EXPECT_NEAR(x(), 5.0f, 1e-4f);
}

TEST_F(TweenControl, DelayHoldsTheStartAndTheStartValueIsReadThen) {
  bool started = false;
  MoveX(10, 1.0f).SetDelay(0.5f).OnStart([&] { started = true; });
  world.StepSeconds(0.25);
  t.SetLocalPosition({4, 0, 0});  // moved before the tween begins
  world.StepSeconds(0.25);
  EXPECT_TRUE(started);
  EXPECT_FLOAT_EQ(x(), 4.0f);
  // The tween runs from the 4 it found at its start: half of the way to 10 is 4 + 6 * 0.5 = 7.
  world.StepSeconds(0.5);
  EXPECT_NEAR(x(), 7.0f, 1e-4f);
}

TEST_F(TweenControl, KillCompleteJumpsToTheEndOnce) {
  Tween tween = MoveX(10, 1.0f);
  world.StepSeconds(0.25);
  tween.Kill(true);
  EXPECT_FLOAT_EQ(x(), 10.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(tween.IsActive());
  // The handle is dead from here on, so these calls must change nothing: a second completion would
  // raise the counter, and a callback that took hold would fail the test.
  tween.Kill(true);
  tween.Restart();
  tween.SetDelay(3).OnComplete([] { FAIL(); });
  world.StepSeconds(1.0);
  EXPECT_EQ(completions, 1);
  EXPECT_FLOAT_EQ(x(), 10.0f);
}

TEST_F(TweenControl, PlainKillLeavesTheValueWhereItIs) {
  Tween tween = MoveX(10, 1.0f);
  world.StepSeconds(0.5);
  tween.Kill();
  world.StepSeconds(1.0);
  EXPECT_NEAR(x(), 5.0f, 1e-4f);
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenControl, RestartGoesBackAndPlaysTheWholeDurationAgain) {
  Tween tween = MoveX(10, 1.0f).SetAutoKill(false);
  world.StepSeconds(1.5);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(tween.IsActive()) << "auto-kill off keeps it";
  tween.Restart();
  EXPECT_FLOAT_EQ(x(), 0.0f);
  world.StepSeconds(0.5);
  EXPECT_NEAR(x(), 5.0f, 1e-4f);
  world.StepSeconds(0.5);
  EXPECT_EQ(completions, 2);
}

TEST_F(TweenControl, PlayBackwardsReturnsToTheStart) {
  Tween tween = MoveX(10, 1.0f).SetAutoKill(false);
  int rewinds = 0;
  tween.OnRewind([&] { ++rewinds; });
  world.StepSeconds(0.5);
  tween.PlayBackwards();
  world.StepSeconds(0.25);
  EXPECT_NEAR(x(), 2.5f, 1e-4f);
  // Just 0.25 s is left until the start, so this step overshoots and x has to be held at 0, with
  // one rewind reported and no completion.
  world.StepSeconds(0.5);
  EXPECT_FLOAT_EQ(x(), 0.0f);
  EXPECT_EQ(rewinds, 1);
  EXPECT_FALSE(tween.IsPlaying());
  tween.PlayForward();
  world.StepSeconds(1.0);
  EXPECT_FLOAT_EQ(x(), 10.0f);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenControl, LoopsRestartOrYoyo) {
  int steps = 0;
  MoveX(10, 0.5f).SetLoops(3, LoopType::Yoyo).OnStepComplete([&] { ++steps; });
  world.StepSeconds(0.75);
  EXPECT_NEAR(x(), 5.0f, 1e-4f) << "half way back on the second loop";
  world.StepSeconds(0.75);
  EXPECT_FLOAT_EQ(x(), 10.0f) << "odd loop count ends at the end";
  // Three loops give two step callbacks, because the last loop's end is reported through
  // OnComplete instead.
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(completions, 1);

  t.SetLocalPosition({0, 0, 0});
  Tween forever = MoveX(10, 0.5f).SetLoops(-1);
  // 1.25 s is two and a half loops of 0.5 s, each running from 0 to 10 again.
  world.StepSeconds(1.25);
  EXPECT_NEAR(x(), 5.0f, 1e-4f);
  EXPECT_EQ(forever.CompletedLoops(), 2);
  forever.Kill(true);
  EXPECT_FLOAT_EQ(x(), 10.0f) << "completing an endless tween ends its current loop";
}

TEST_F(TweenControl, DestroyedTargetStopsTheTweenHarmlessly) {
  Tween tween = MoveX(10, 1.0f);
  world.StepSeconds(0.25);
  world.Destroy(&object);
  world.StepSeconds(1.0);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(Tweens::Of(world).ActiveCount(), 0);
}

TEST_F(TweenControl, SequenceSkipsAChildWhoseTargetIsGone) {
  SceneObject& other = world.CreateObject("other");
  int fired = 0;
  Sequence seq = Tweens::Of(world).NewSequence();
  seq.Append(DOScale(other.transform(), 2.0f, 0.5f))
      .AppendCallback([&] { ++fired; })
      .Append(MoveX(10, 0.5f));
  world.StepSeconds(0.25);
  world.Destroy(&other);
  // The skipped child must not block what follows: 1.25 s in all covers both half-second tweens,
  // with the callback between them.
  world.StepSeconds(1.0);
  EXPECT_EQ(fired, 1);
  EXPECT_FLOAT_EQ(x(), 10.0f);
}

TEST_F(TweenControl, DOKillStopsEveryTweenOnTheTransform) {
  MoveX(10, 1.0f);
  DOScale(t, 3.0f, 1.0f);
  EXPECT_EQ(DOKill(t), 2);
  world.StepSeconds(1.0);
  EXPECT_EQ(t.localPosition(), glm::vec3(0.0f));
  EXPECT_EQ(t.localScale(), glm::vec3(1.0f));
}

TEST_F(TweenControl, RelativeAndFrom) {
  t.SetLocalPosition({1, 0, 0});
  MoveX(2, 0.5f).SetRelative();
  world.StepSeconds(0.5);
  EXPECT_FLOAT_EQ(x(), 3.0f);
  DOScale(t, 0.0f, 0.5f).From().SetEase(Ease::Linear);
  // A step of zero time writes the start value 0 given to DOScale; the scale found on the object,
  // 1, becomes the end.
  world.Step(0);
  EXPECT_EQ(t.localScale(), glm::vec3(0.0f)) << "a from-tween shows its start at once";
  world.StepSeconds(0.5);
  EXPECT_EQ(t.localScale(), glm::vec3(1.0f));
}

TEST(TweenHandle, OutlivingItsWorldIsHarmless) {
  Tween tween;
  {
    World world;
    Transform& t = world.CreateObject("o").transform();
    tween = DOScale(t, 2.0f, 1.0f);
    world.Step();
    EXPECT_TRUE(tween.IsPlaying());
  }
  EXPECT_FALSE(tween.IsActive());
  tween.Restart();
  tween.Kill(true);
  EXPECT_EQ(tween.Elapsed(), 0.0f);
  Tween empty;
  empty.Complete();
  EXPECT_FALSE(empty.IsPlaying());
}

}  // namespace
