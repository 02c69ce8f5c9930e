#pragma once
// Runs the routines of one world: keeps their states in a pool with generation-checked handles,
// resumes those whose wait is over, and destroys a routine's frame only once it has suspended.
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class Time;

struct RoutineState {
  RoutineScheduler* scheduler = nullptr;
  Routine::Handle frame;            // the outermost coroutine, owned here
  std::coroutine_handle<> current;  // the innermost coroutine to resume
  Ref<Component> owner;
  std::string name;
  WaitKind wait = WaitKind::NextFrame;
  double until = 0;
  std::function<bool()> predicate;
  std::uint64_t parkedFrame = 0;
  std::uint32_t generation = 1;
  std::uint32_t index = 0;
  bool inUse = false;
  bool running = false;
  bool stopped = false;
  bool done = false;
};

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Time& time) : time_(time) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Registers the routine without running it; Begin then runs its first step. Split so that the
  // owner can record the handle before any of the routine's code runs.
  RoutineHandle Prepare(Routine routine, Component* owner, std::string_view name);
  void Begin(const RoutineHandle& handle);
  void Stop(const RoutineHandle& handle);
  bool Running(const RoutineHandle& handle) const;
  const std::string& Name(const RoutineHandle& handle) const;

  // The per-frame pass: resumes every routine whose wait has ended.
  void RunFrame();
  // Resumes routines waiting for the end of the frame.
  void RunEndOfFrame();
  void StopAll();
  std::size_t Count() const { return live_; }
  const Time& time() const { return time_; }

  // Called by waits while a routine suspends.
  void Park(RoutineState& state);

 private:
  RoutineState* Lookup(const RoutineHandle& h) const;
  RoutineState& Allocate();
  void Resume(RoutineState& s);
  void Free(RoutineState& s);
  bool Ready(RoutineState& s) const;

  struct Entry {
    std::uint32_t index;
    std::uint32_t generation;
  };

  const Time& time_;
  std::vector<std::unique_ptr<RoutineState>> states_;
  std::vector<std::uint32_t> free_;
  std::vector<Entry> waiting_, endOfFrame_, scratch_, keep_;
  std::size_t live_ = 0;
};

}  // namespace engine
