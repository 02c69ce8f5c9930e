// The frame loop's per-system timing: which slots a timed frame fills, that each frame starts
// from zero, that a system's own sub-slot lands in the same timer, and that off means off.
// Only the bookkeeping is checked; how long things take is the benchmarks' business.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/World.h"

using namespace engine;

namespace {

// Times a part of its own PostUpdate, as the physics world does with its trigger events.
struct CountingSystem : WorldSystem {
  explicit CountingSystem(World& w) : world(w) {}
  void PostUpdate() override {
    ++runs;
    FrameTimer* timer = world.frameTimer();
    if (timer && part < 0) part = timer->SlotFor("CountingSystem.PostUpdate/part");
    TimedScope scope(timer, part);
  }
  World& world;
  int runs = 0;
  int part = -1;
};

const FrameTimer::Slot* SlotNamed(const World& w, const std::string& name) {
  const auto& slots = w.frameTimings()->slots();
  auto it = std::find_if(slots.begin(), slots.end(), [&](const auto& s) { return s.name == name; });
  return it == slots.end() ? nullptr : &*it;
}

TEST(FrameTiming, IsOffUntilSwitchedOn) {
  World world;
  world.Emplace<CountingSystem>(world);
  world.Step();
  EXPECT_EQ(world.frameTimer(), nullptr);
  EXPECT_EQ(world.frameTimings(), nullptr);
  EXPECT_EQ(world.Get<CountingSystem>()->runs, 1);
}

TEST(FrameTiming, NamesEveryPhaseEverySystemHookAndSubSlots) {
  World world;
  world.Emplace<CountingSystem>(world);
  world.SetFrameTiming(true);
  world.Step();
  for (const char* name :
       {"MainThreadQueue", "Start", "Update", "Invoke", "Routines", "LateUpdate",
        "EndOfFrameRoutines", "Destroy", "CountingSystem.PreUpdate", "CountingSystem.PostUpdate",
        "CountingSystem.EndOfFrame", "CountingSystem.FrameEnd", "CountingSystem.PostUpdate/part"}) {
    EXPECT_NE(SlotNamed(world, name), nullptr) << name;
  }
  EXPECT_EQ(world.frameTimings()->frames(), 1u);
}

// A system that joins while the world runs gets its slots at the frame boundary it joins at.
TEST(FrameTiming, ASystemAddedLaterIsTimedToo) {
  World world;
  world.SetFrameTiming(true);
  world.Step();
  EXPECT_EQ(SlotNamed(world, "CountingSystem.PostUpdate"), nullptr);
  world.Emplace<CountingSystem>(world);
  world.Step();
  EXPECT_NE(SlotNamed(world, "CountingSystem.PostUpdate"), nullptr);
  EXPECT_EQ(world.Get<CountingSystem>()->runs, 1);
}

TEST(FrameTiming, EachFrameStartsFromZeroAndTotalsKeepAdding) {
  World world;
  world.Emplace<CountingSystem>(world);
  world.SetFrameTiming(true);
  world.StepFrames(3);
  for (const auto& slot : world.frameTimings()->slots()) {
    EXPECT_GE(slot.frameNs, 0) << slot.name;
    EXPECT_GE(slot.totalNs, slot.frameNs) << slot.name;
  }
  std::vector<std::int64_t> totals;
  for (const auto& slot : world.frameTimings()->slots())
    totals.push_back(slot.totalNs);
  // Switched off, frames leave the figures alone and the systems still run.
  world.SetFrameTiming(false);
  world.StepFrames(2);
  EXPECT_EQ(world.frameTimer(), nullptr);
  EXPECT_EQ(world.frameTimings()->frames(), 3u);
  for (std::size_t i = 0; i < totals.size(); ++i)
    EXPECT_EQ(world.frameTimings()->slots()[i].totalNs, totals[i]);
  EXPECT_EQ(world.Get<CountingSystem>()->runs, 5);
}

}  // namespace
