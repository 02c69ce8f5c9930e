/*
 * Checks how sequences place tweens, callbacks and pauses on one timeline and play them as the
 * world steps. Countdown is a component that builds its sequence in its first Update and logs each
 * callback with its time; the fixture steps the world until a given time on that clock and
 * compares the log. The other tests build small sequences directly to cover killing, linking to an
 * owner, inserting, nesting and the refusal of late changes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/TransformTweens.h"
#include "engine/anim/Tweens.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Builds a 3.5 s countdown on its first frame: callbacks at 0, 0.25, 1.25, 2.25 and 3.25 s, a
// scale up over the first 0.25 s and a scale down over the last 0.25 s.
struct Countdown : Component {
  // Not owned. SetUp fills it in before the first step, because the first Update dereferences it.
  Transform* panel = nullptr;
  std::vector<std::pair<std::string, double>> fired;  // label, seconds since the build
  double builtAt = -1;
  double restartAfter = -1;  // seconds after the build at which Update restarts the sequence
  // Negative until the restart has happened, which also keeps Update from restarting a second
  // time.
  double restartedAt = -1;
  Sequence sequence;

  // Times count from the build, even after a restart, so builtAt must be set before the sequence
  // can call this.
  void Mark(std::string label) { fired.emplace_back(std::move(label), time().time() - builtAt); }

  // The first call builds the sequence and sets builtAt; from then on a call does nothing but look
  // for the moment to restart.
  void Update() override {
    if (builtAt >= 0) {
      // The 1e-9 allows for rounding: ninety steps of 1/60 s may add up to slightly less than 1.5,
      // which would put the restart off by a frame.
      if (restartAfter >= 0 && restartedAt < 0 && time().time() - builtAt >= restartAfter - 1e-9) {
        restartedAt = time().time();
        // Emptied before Restart, so the log holds just what the second run fires.
        fired.clear();
        sequence.Restart();
      }
      return;
    }
    builtAt = time().time();
    sequence = Tweens::Of(world()).NewSequence();
    // The callbacks capture this, so the link matters: it ends the sequence when the component
    // goes away.
    sequence.OnStart([this] { Mark("start"); })
        .OnComplete([this] { Mark("complete"); })
        .SetLink(*this);
    // Append and AppendInterval push the end of the timeline back while a callback takes no time.
    // The end therefore moves to 0.25, 1.25, 2.25, 3.25 and finally 3.5 s, and each callback sits
    // at the end reached when it was added.
    sequence.AppendCallback([this] { Mark("4"); })
        .Append(DOScale(*panel, 1.0f, 0.25f))
        .AppendCallback([this] { Mark("3"); })
        .AppendInterval(1.0f)
        .AppendCallback([this] { Mark("2"); })
        .AppendInterval(1.0f)
        .AppendCallback([this] { Mark("1"); })
        .AppendInterval(1.0f)
        .AppendCallback([this] { Mark("brace"); })
        .Append(DOScale(*panel, 0.0f, 0.25f));
  }
};

class SequenceTest : public ::testing::Test {
 protected:
  World world;
  SceneObject& panelObject = world.CreateObject("panel");
  Transform& panel = panelObject.transform();
  Countdown& countdown = world.CreateObject("manager").AddComponent<Countdown>();

  void SetUp() override {
    panel.SetLocalScale(glm::vec3(0.0f));
    countdown.panel = &panel;
    Tweens::Of(world);  // already running, as in a game where other tweens play
  }
  // Steps until the countdown has been running for `seconds`.
  void RunUntil(double seconds) {
    // Also steps through the frames before the build. The small tolerance stops the loop on the
    // frame that reaches the time and not one later.
    while (countdown.builtAt < 0 || world.time().time() - countdown.builtAt < seconds - 1e-9) {
      world.Step(1.0 / 60);
    }
  }
};

TEST_F(SequenceTest, EachCallbackFiresInTheFrameItsTimeIsReached) {
  RunUntil(4.0);
  const std::vector<std::pair<std::string, double>> expected = {
      {"start", 0.0}, {"4", 0.0},      {"3", 0.25},      {"2", 1.25},
      {"1", 2.25},    {"brace", 3.25}, {"complete", 3.5}};
  // Fatal on a mismatch, since the loop indexes both lists by the same i.
  ASSERT_EQ(countdown.fired.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(countdown.fired[i].first, expected[i].first);
    // Fired in the first frame at or after its time: never early, never a frame late.
    EXPECT_NEAR(countdown.fired[i].second, expected[i].second, 1e-6) << expected[i].first;
  }
  EXPECT_FALSE(countdown.sequence.IsActive()) << "a completed sequence is killed";
}

// OutQuad is 1 - (1 - t)^2. At 0.15 of 0.25 s, t = 0.6 and the scale is 1 - 0.16 = 0.84. The
// closing scale is equally far along at 3.4 s, going from 1 to 0, which leaves 0.16.
TEST_F(SequenceTest, ScalesFollowTheDefaultEaseAndStartFromTheValueReached) {
  RunUntil(0.15);
  EXPECT_NEAR(panel.localScale().x, 0.84f, 1e-4f) << "OutQuad at 60 %";
  RunUntil(0.25);
  EXPECT_FLOAT_EQ(panel.localScale().x, 1.0f);
  RunUntil(3.25);
  EXPECT_FLOAT_EQ(panel.localScale().x, 1.0f) << "the second scale has not begun";
  RunUntil(3.4);
  EXPECT_NEAR(panel.localScale().x, 0.16f, 1e-4f) << "scales down from 1, where the first ended";
  RunUntil(3.5);
  EXPECT_EQ(panel.localScale(), glm::vec3(0.0f));
}

TEST(Sequence, KillFromInsideACallbackStopsTheRest) {
  World world;
  SceneObject& o = world.CreateObject("o");
  std::vector<std::string> order;
  Sequence seq = Tweens::Of(world).NewSequence();
  seq.AppendCallback([&] { order.push_back("a"); })
      .AppendInterval(0.5f)
      .AppendCallback([&] {
        order.push_back("b");
        // The next callback, "c", is due at the same 0.5 s, so its absence shows that the kill
        // takes effect within the frame and not at the next one.
        seq.Kill();
      })
      .AppendCallback([&] { order.push_back("c"); })
      .Append(DOScale(o.transform(), 3.0f, 0.5f))
      .OnComplete([&] { order.push_back("done"); });
  world.StepSeconds(2.0);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(o.transform().localScale(), glm::vec3(1.0f));
  EXPECT_FALSE(seq.IsActive());
  seq.Restart();  // harmless on a killed handle
  // Passing true makes no difference on a dead handle: OnComplete does not run, and the list keeps
  // its two entries.
  seq.Kill(true);
  EXPECT_EQ(order.size(), 2u);
  EXPECT_EQ(Tweens::Of(world).ActiveCount(), 0);
}

TEST_F(SequenceTest, RestartRewindsChildrenAndReplaysCallbacks) {
  countdown.restartAfter = 1.5;
  RunUntil(1.5);
  // At 1.5 s the panel had long reached scale 1, so a zero here can come from the rewind alone.
  EXPECT_EQ(panel.localScale(), glm::vec3(0.0f)) << "rewound to the start at once";
  // The restart falls at 1.5 s and a run lasts 3.5 s, so 5.0 is the frame in which "complete" is
  // due.
  RunUntil(5.0);
  const double r = countdown.restartedAt - countdown.builtAt;
  const std::vector<std::pair<std::string, double>> expected = {
      {"4", r},
      {"3", r + 0.25},
      {"2", r + 1.25},
      {"1", r + 2.25},
      {"brace", r + 3.25},
      {"complete", r + 3.5}};  // onStart fires only once, at the first start
  ASSERT_EQ(countdown.fired.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(countdown.fired[i].first, expected[i].first);
    EXPECT_NEAR(countdown.fired[i].second, expected[i].second, 1e-6) << expected[i].first;
  }
}

TEST(Sequence, DestroyingTheLinkedOwnerKillsIt) {
  World world;
  SceneObject& owner = world.CreateObject("owner");
  // Shared and captured by value, so the counter stays valid however long the sequence keeps its
  // callback.
  auto calls = std::make_shared<int>(0);
  Sequence seq = Tweens::Of(world).NewSequence();
  seq.AppendInterval(1.0f).AppendCallback([calls] { ++*calls; }).SetLink(owner);
  world.StepSeconds(0.5);
  // Destroyed halfway to the callback at 1 s. The callback never touches the owner, so the link is
  // what has to stop it.
  world.Destroy(&owner);
  world.StepFrames(2);
  EXPECT_FALSE(seq.IsActive());
  EXPECT_EQ(Tweens::Of(world).ActiveCount(), 0);
  world.StepSeconds(1.0);
  EXPECT_EQ(*calls, 0);
}

TEST(Sequence, InsertPrependAndNestedSequences) {
  World world;
  std::vector<std::string> order;
  Sequence inner = Tweens::Of(world).NewSequence();
  inner.AppendInterval(0.5f).AppendCallback([&] { order.push_back("inner"); });
  Sequence outer = Tweens::Of(world).NewSequence();
  // PrependInterval shifts what is already placed, so the order of these calls matters. The inner
  // sequence starts at 0.25 and moves to 0.75, firing at 1.25 s; the callback at 1.0 moves to 1.5
  // s, which is also the duration. The checks below look at 1.2, 1.3 and 1.6 s.
  outer.InsertCallback(1.0f, [&] { order.push_back("at1"); })
      .Insert(0.25f, inner)
      .PrependInterval(0.5f)
      .OnComplete([&] { order.push_back("done"); });
  EXPECT_FLOAT_EQ(outer.Duration(), 1.5f);
  world.StepSeconds(1.2);  // inner fires at 0.5 + 0.25 + 0.5
  EXPECT_EQ(order, (std::vector<std::string>{}));
  world.StepSeconds(0.1);
  EXPECT_EQ(order, (std::vector<std::string>{"inner"}));
  world.StepSeconds(0.3);
  EXPECT_EQ(order, (std::vector<std::string>{"inner", "at1", "done"}));
}

TEST(Sequence, RefusesChangesOnceStartedAndTweensAlreadyRunning) {
  World world;
  SceneObject& o = world.CreateObject("o");
  Tween running = DOScale(o.transform(), 2.0f, 1.0f);
  // This step is what starts the tween; before it, the tween could still have joined a sequence.
  world.Step();
  Sequence seq = Tweens::Of(world).NewSequence();
  seq.Append(running);
  EXPECT_FLOAT_EQ(seq.Duration(), 0.0f) << "a started tween cannot join a sequence";
  seq.AppendInterval(1.0f);
  world.Step();
  // Ignored because the step above started the sequence, so the duration stays at 1 and does not
  // become 6.
  seq.AppendInterval(5.0f);
  EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);
}

}  // namespace
