/*
 * Drives started routines through their waits. Prepare takes over a coroutine frame and Begin runs
 * it to its first wait, which calls Park to queue the slot. RunFrame and RunEndOfFrame take those
 * queues, drop stale entries and resume the rest. The running and stopped flags decide whether a
 * stopped routine is freed at once or after control leaves it.
 */
#include "engine/core/RoutineScheduler.h"

#include "engine/core/Component.h"
#include "engine/core/Time.h"

namespace engine {

RoutineScheduler::~RoutineScheduler() {
  StopAll();
}

RoutineState& RoutineScheduler::Allocate() {
  if (free_.empty()) {
    states_.push_back(std::make_unique<RoutineState>());
    states_.back()->index = static_cast<std::uint32_t>(states_.size() - 1);
    free_.push_back(states_.back()->index);
  }
  std::uint32_t index = free_.back();
  free_.pop_back();
  // The states are separate heap objects, so this reference stays valid when a running routine
  // starts others and the vector grows.
  RoutineState& s = *states_[index];
  s.scheduler = this;
  s.inUse = true;
  s.running = s.stopped = s.done = false;
  ++live_;
  return s;
}

void RoutineScheduler::Free(RoutineState& s) {
  if (!s.inUse) return;
  s.inUse = false;  // first, so a destructor in the frame that stops us finds nothing
  // Kept in a local because the slot is already free when the frame is destroyed, and a destructor
  // there may start a routine that reuses it.
  Routine::Handle frame = s.frame;
  s.frame = {};
  s.current = {};
  s.owner.reset();
  s.predicate = nullptr;
  // Makes old handles and queue entries miss: after slot 3 goes from generation 1 to 2, a handle
  // holding (3, 1) finds nothing, even once the slot is in use again.
  ++s.generation;
  --live_;
  free_.push_back(s.index);
  if (frame) frame.destroy();
}

RoutineState* RoutineScheduler::Lookup(const RoutineHandle& h) const {
  if (h.scheduler_ != this || h.index_ >= states_.size()) return nullptr;
  RoutineState* s = states_[h.index_].get();
  return s->inUse && s->generation == h.generation_ ? s : nullptr;
}

RoutineHandle RoutineScheduler::Prepare(Routine routine, Component* owner, std::string_view name) {
  // An empty routine gives an empty handle, which Begin and Stop ignore.
  if (!routine) return {};
  RoutineState& s = Allocate();
  std::uint32_t index = s.index;
  s.frame = routine.Release();
  s.frame.promise().root = &s;
  s.current = s.frame;
  s.owner = owner;
  s.name = name;
  return RoutineHandle(this, index, s.generation);
}

void RoutineScheduler::Begin(const RoutineHandle& handle) {
  RoutineState* s = Lookup(handle);
  if (s && !s->stopped) Resume(*s);
}

void RoutineScheduler::Resume(RoutineState& s) {
  s.running = true;
  s.current.resume();
  s.running = false;
  // A routine cannot be destroyed while it executes, so a Stop made from inside it takes effect
  // here.
  if (s.done || s.stopped) Free(s);
}

void RoutineScheduler::Park(RoutineState& s) {
  s.parkedFrame = time_.frameCount();
  // A routine stopped during its own step is not queued; Resume frees it as soon as it suspends.
  if (s.stopped) return;
  Entry e{s.index, s.generation};
  (s.wait == WaitKind::EndOfFrame ? endOfFrame_ : waiting_).push_back(e);
}

void RoutineScheduler::Stop(const RoutineHandle& h) {
  RoutineState* s = Lookup(h);
  if (!s || s->stopped) return;
  s->stopped = true;
  if (!s->running) Free(*s);  // a running routine is freed once it suspends or returns
}

bool RoutineScheduler::Running(const RoutineHandle& h) const {
  RoutineState* s = Lookup(h);
  return s && !s->stopped && !s->done;
}

// The reference points into the pooled state, so copy the name if it must outlive the routine.
const std::string& RoutineScheduler::Name(const RoutineHandle& h) const {
  static const std::string kNone;
  RoutineState* s = Lookup(h);
  return s ? s->name : kNone;
}

bool RoutineScheduler::Ready(RoutineState& s) const {
  // A routine parked in frame 10 is first considered in frame 11, however short its wait.
  if (s.parkedFrame >= time_.frameCount()) return false;  // parked during this very frame
  switch (s.wait) {
    case WaitKind::NextFrame:
      return true;
    case WaitKind::Seconds:
      return time_.time() >= s.until;
    case WaitKind::Realtime:
      return time_.unscaledTime() >= s.until;
    case WaitKind::Until:
      return !s.predicate || s.predicate();
    case WaitKind::While:
      return !s.predicate || !s.predicate();
    case WaitKind::EndOfFrame:
      return true;
  }
  return true;
}

void RoutineScheduler::RunFrame() {
  // Routines that park during the pass go into the emptied waiting_, so the list being walked does
  // not change.
  scratch_.swap(waiting_);
  waiting_.clear();
  keep_.clear();
  for (const Entry& e : scratch_) {
    RoutineState* s = states_[e.index].get();
    if (!s->inUse || s->generation != e.generation || s->stopped) continue;
    // A routine prepared without an owner also ends here, after its first step.
    if (!s->owner) {
      Free(*s);  // its component was destroyed
      continue;
    }
    if (!Ready(*s)) {
      keep_.push_back(e);
      continue;
    }
    Resume(*s);
  }
  // Routines that did not resume suspended before the ones that just parked again.
  keep_.insert(keep_.end(), waiting_.begin(), waiting_.end());
  // With A, B and C waiting and only B resuming and parking again, the new order is A, C, B.
  waiting_.swap(keep_);
  scratch_.clear();
}

void RoutineScheduler::RunEndOfFrame() {
  // A routine that waits for the end of the frame again during this pass lands in the emptied
  // queue and runs at the next call.
  scratch_.swap(endOfFrame_);
  endOfFrame_.clear();
  for (const Entry& e : scratch_) {
    RoutineState* s = states_[e.index].get();
    if (!s->inUse || s->generation != e.generation || s->stopped) continue;
    if (!s->owner) {
      Free(*s);
      continue;
    }
    s->parkedFrame = 0;
    Resume(*s);
  }
  scratch_.clear();
}

void RoutineScheduler::StopAll() {
  for (auto& s : states_) {
    if (s->inUse) {
      s->stopped = true;
      // A running routine is only marked; Resume frees it when control comes back.
      if (!s->running) Free(*s);
    }
  }
  waiting_.clear();
  endOfFrame_.clear();
}

}  // namespace engine
