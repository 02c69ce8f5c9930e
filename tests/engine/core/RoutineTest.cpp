/*
 * Checks when coroutines started on a component run, wait, resume and stop. StartRoutine runs the
 * body up to its first suspension, and from then on the world resumes it during its steps, once
 * the awaited condition holds. The tests write to a log or set flags from inside the routines,
 * step the world a known number of frames and compare. Routines belong to the component that
 * started them, so deactivating or destroying its object ends them, and a handle can stop one
 * early.
 */
#include <gtest/gtest.h>

#include "tests/engine/core/TestComponents.h"

using namespace engine;

namespace {

struct Host : Component {};

// The order of the members matters: object and host are made from world, so they follow it. The
// log comes first and is therefore destroyed after the world.
class RoutineTest : public ::testing::Test {
 protected:
  std::vector<std::string> log;
  World world;
  SceneObject& object = world.CreateObject("host");
  Host& host = object.AddComponent<Host>();

  // Logs one step for each run and "done" in the run after the last, so Steps(2) needs two frames
  // after its start and Steps(0) finishes inside StartRoutine.
  Routine Steps(int n) {
    for (int i = 0; i < n; ++i) {
      log.push_back("step" + std::to_string(i));
      co_await NextFrame();
    }
    log.push_back("done");
  }
};

TEST_F(RoutineTest, FirstStepRunsInsideStartCall) {
  auto h = host.StartRoutine(Steps(2), "steps");
  EXPECT_EQ(log, (std::vector<std::string>{"step0"}));
  EXPECT_TRUE(h.running());
  EXPECT_EQ(h.debugName(), "steps");
  world.Step();
  world.Step();
  EXPECT_EQ(log.back(), "done");
  EXPECT_FALSE(h.running());
}

TEST_F(RoutineTest, StartedDuringFrameResumesNextFrame) {
  struct Starter : Component {
    std::vector<std::string>* log;
    bool once = false;
    Routine R() {
      log->push_back("a");
      co_await NextFrame();
      log->push_back("b");
    }
    void Update() override {
      // R logs "a" inside this call, in the middle of a frame. Its wait must then skip the rest of
      // that frame, or "b" would already appear after the first Step.
      if (!once) StartRoutine(R());
      once = true;
    }
  };
  auto& s = world.CreateObject("s").AddComponent<Starter>();
  s.log = &log;
  world.Step();  // Start + Update starts routine
  EXPECT_EQ(log, (std::vector<std::string>{"a"}));
  world.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
}

TEST_F(RoutineTest, DeactivationStopsButDisablingDoesNot) {
  auto h = host.StartRoutine(Steps(100));
  host.SetEnabled(false);
  world.Step();
  EXPECT_TRUE(h.running());
  // step0 came from the start and step1 from the frame run with the host disabled.
  EXPECT_EQ(log.size(), 2u);
  object.SetActive(false);
  EXPECT_FALSE(h.running());
  // Activating the object again does not revive the routine, so the log stays at two entries.
  object.SetActive(true);
  world.Step();
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(RoutineTest, StoppingFinishedStoppedOrEmptyHandlesIsHarmless) {
  RoutineHandle empty;
  empty.Stop();
  auto h = host.StartRoutine(Steps(0));
  EXPECT_FALSE(h.running());
  h.Stop();
  auto h2 = host.StartRoutine(Steps(5));
  h2.Stop();
  h2.Stop();
  host.StopRoutine(h2);
  world.Step();
  // "done" is from Steps(0), which finished at its start, and "step0" from the first run of
  // Steps(5); the frame after the stops adds nothing.
  EXPECT_EQ(log, (std::vector<std::string>{"done", "step0"}));
}

TEST_F(RoutineTest, NestedRoutineRunsToCompletionBeforeParentContinues) {
  // A coroutine made from a lambda reaches its captures through the closure object and does not
  // copy them into its frame. The closures in these tests are therefore named locals that outlive
  // the last resumption.
  auto child = [this]() -> Routine {
    log.push_back("child-begin");
    co_await NextFrame();
    log.push_back("child-end");
  };
  auto parent = [this, child]() -> Routine {
    log.push_back("parent-begin");
    co_await child();
    log.push_back("parent-after");
    co_await child();
    log.push_back("parent-end");
  };
  auto h = host.StartRoutine(parent());
  EXPECT_EQ(log, (std::vector<std::string>{"parent-begin", "child-begin"}));
  world.Step();
  EXPECT_EQ(log.back(), "child-begin");
  // The frame before this went through child-end, parent-after and the second child-begin without
  // a pause, since a finished child lets its parent go on in the same frame. This one runs
  // child-end and parent-end.
  world.Step();
  EXPECT_EQ(log.back(), "parent-end");
  EXPECT_FALSE(h.running());
}

TEST_F(RoutineTest, ScaledWaitsFreezeAtTimeScaleZeroWhileRealtimeGoesOn) {
  bool scaled = false, real = false;
  auto waitScaled = [&]() -> Routine {
    co_await WaitForSeconds(0.5);
    scaled = true;
  };
  auto waitReal = [&]() -> Routine {
    co_await WaitForSecondsRealtime(0.5);
    real = true;
  };
  host.StartRoutine(waitScaled());
  host.StartRoutine(waitReal());
  // Set after both waits have begun, so it also shows that a wait already under way follows the
  // new scale.
  world.time().SetTimeScale(0);
  world.StepSeconds(1.0);
  EXPECT_TRUE(real);
  EXPECT_FALSE(scaled);
  world.time().SetTimeScale(1);
  // No scaled time passed during the frozen second, so the full 0.5 is still to go.
  world.StepSeconds(0.51);
  EXPECT_TRUE(scaled);
}

TEST_F(RoutineTest, WaitForSecondsResumesInTheFrameItsTimeIsReached) {
  double resumedAt = -1;
  auto r = [&]() -> Routine {
    co_await WaitForSeconds(0.25);
    resumedAt = world.time().time();
  };
  host.StartRoutine(r());
  world.StepSeconds(0.3);
  // Frames are discrete, so the routine may resume up to one frame of 1/60 second late; the next
  // check makes sure that it is not early.
  EXPECT_NEAR(resumedAt, 0.25, 1.0 / 60 + 1e-9);
  EXPECT_GE(resumedAt, 0.25 - 1e-9);
}

TEST_F(RoutineTest, RoutineStoppingItselfFinishesItsStepThenDies) {
  // Declared before the lambda, which captures it by reference. It is assigned when StartRoutine
  // returns, so the body has to suspend once before it can stop itself.
  RoutineHandle self;
  auto r = [&]() -> Routine {
    co_await NextFrame();
    self.Stop();  // the frame is on the stack: it must survive until the suspension below
    log.push_back("after-stop");
    co_await NextFrame();
    log.push_back("never");
  };
  self = host.StartRoutine(r());
  world.Step();
  // The step before this one logged "after-stop"; this one would log "never" if the stop had not
  // taken hold at the second wait.
  world.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"after-stop"}));
  EXPECT_FALSE(self.running());
}

TEST_F(RoutineTest, DeactivationInsideFirstStepStopsTheRoutine) {
  auto r = [&]() -> Routine {
    // Runs inside StartRoutine, before the caller has its handle, so the handle returned must
    // already report a stopped routine.
    object.SetActive(false);
    co_await NextFrame();
    log.push_back("never");
  };
  auto h = host.StartRoutine(r());
  EXPECT_FALSE(h.running());
  object.SetActive(true);
  world.StepFrames(3);
  EXPECT_TRUE(log.empty());
}

TEST_F(RoutineTest, WaitUntilChecksEachFrameAndPassesAtOnceWhenTrue) {
  bool flag = false;
  int passes = 0;
  auto r = [&]() -> Routine {
    co_await WaitUntil([] { return true; });
    ++passes;  // no frame lost
    co_await WaitUntil([&] { return flag; });
    ++passes;
  };
  host.StartRoutine(r());
  EXPECT_EQ(passes, 1);
  // Three frames with the flag down show that the condition is asked again without letting the
  // routine through.
  world.StepFrames(3);
  EXPECT_EQ(passes, 1);
  flag = true;
  world.Step();
  EXPECT_EQ(passes, 2);
}

TEST_F(RoutineTest, ResumptionOrderIsOrderOfLastSuspension) {
  auto tick = [&](std::string name, int delayFrames) -> Routine {
    for (int i = 0; i < delayFrames; ++i)
      co_await NextFrame();
    for (;;) {
      log.push_back(name);
      co_await NextFrame();
    }
  };
  host.StartRoutine(tick("slow", 1));  // suspends first, but again later
  host.StartRoutine(tick("fast", 0));
  // Drops the "fast" logged at its start; "slow" was still waiting and had logged nothing. From
  // here slow resumes first, suspends first and so keeps its place in front.
  log.clear();
  world.Step();
  world.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"slow", "fast", "slow", "fast"}));
}

TEST_F(RoutineTest, EndOfFrameResumesAfterLateUpdateOfSameFrame) {
  struct Late : Component {
    std::vector<std::string>* log;
    void LateUpdate() override { log->push_back("late"); }
  };
  world.CreateObject("late").AddComponent<Late>().log = &log;
  auto r = [&]() -> Routine {
    co_await EndOfFrame();
    log.push_back("eof");
  };
  host.StartRoutine(r());
  world.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"late", "eof"}));
}

TEST_F(RoutineTest, DestroyedOwnerStopsRoutineAndCapturedRefReadsNone) {
  auto& other = world.CreateObject("other");
  Ref<SceneObject> target = &other;
  bool sawNone = false;
  // The target is captured by value and the rest by reference, so the routine holds a reference of
  // its own to the object.
  auto r = [&, target]() -> Routine {
    co_await NextFrame();
    sawNone = !target;
  };
  host.StartRoutine(r());
  world.Destroy(&other);
  world.Step();  // routine resumes before destruction at the end of this frame
  EXPECT_FALSE(sawNone);
  // The same lambda started again, now that the object is gone: its copy of the reference must
  // read as none.
  host.StartRoutine(r());
  world.Step();
  EXPECT_TRUE(sawNone);
  auto h = host.StartRoutine(Steps(100), "long");
  world.Step();
  ASSERT_TRUE(h.running()) << "the routine is still running when its owner goes";
  world.Destroy(&object);
  world.Step();
  EXPECT_FALSE(h.running());
  log.clear();
  world.StepFrames(3);
  EXPECT_TRUE(log.empty()) << "a stopped routine never resumes";
}

}  // namespace

namespace {
// A condition that owns a handle, stopped while it waits: the handle is released exactly once.
TEST(RoutineConditions, NamedOwningConditionSurvivesAStopWhileWaiting) {
  World world;
  auto& host = world.CreateObject("host").AddComponent<Host>();
  auto& other = world.CreateObject("other");
  Ref<SceneObject> watched = &other;
  // The target is a parameter, so it is copied into the coroutine's frame, as is the local
  // condition that captures it. Stopping the routine then has to release these copies along with
  // the frame.
  auto routine = [](Ref<SceneObject> target) -> Routine {
    auto gone = [target] { return !target; };
    co_await WaitUntil(gone);
  };
  auto h = host.StartRoutine(routine(watched));
  world.Step();
  // Stopped before the object is destroyed, so the wait ends without its condition ever having
  // been true.
  h.Stop();
  world.Destroy(&other);
  world.Step();
  EXPECT_FALSE(watched);  // a double release would have freed the handle's cell early
}
}  // namespace
