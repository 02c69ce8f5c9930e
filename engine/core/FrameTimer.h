#pragma once
// Where a frame's time goes, for benchmarks and profiling. A world given a timer times each
// phase of its frame loop and each system's hook; a system may time parts of its own share as
// sub-slots ("PhysicsWorld.PreUpdate/events"). Slots are made once by name; timing one costs
// two clock reads and never allocates. Off (no timer) the frame loop reads no clock at all.
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FrameTimer {
 public:
  using Clock = std::chrono::steady_clock;
  struct Slot {
    std::string name;
    std::int64_t frameNs = 0;  // in the frame being run (or the last one, between frames)
    std::int64_t totalNs = 0;
  };

  // The slot of that name, made on first use.
  int SlotFor(std::string_view name);
  void Add(int slot, Clock::duration took) {
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(took).count();
    slots_[static_cast<std::size_t>(slot)].frameNs += ns;
    slots_[static_cast<std::size_t>(slot)].totalNs += ns;
  }
  void StartFrame();
  std::uint64_t frames() const { return frames_; }
  const std::vector<Slot>& slots() const { return slots_; }

 private:
  std::vector<Slot> slots_;
  std::uint64_t frames_ = 0;
};

// Times the enclosing scope into a slot; does nothing without a timer.
class TimedScope {
 public:
  TimedScope(FrameTimer* timer, int slot) : timer_(timer), slot_(slot) {
    if (timer_) start_ = FrameTimer::Clock::now();
  }
  ~TimedScope() {
    if (timer_) timer_->Add(slot_, FrameTimer::Clock::now() - start_);
  }
  TimedScope(const TimedScope&) = delete;
  TimedScope& operator=(const TimedScope&) = delete;

 private:
  FrameTimer* timer_;
  int slot_;
  FrameTimer::Clock::time_point start_{};
};

}  // namespace engine
