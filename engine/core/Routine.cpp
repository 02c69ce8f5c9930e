/*
 * Connects coroutines to the scheduler's record of a started routine. Awaiting a child makes it
 * the current coroutine of the shared root state, and finishing it hands control back to the
 * parent. A wait stores its condition in that state and parks it, after which control returns to
 * whoever resumed the routine.
 */
#include "engine/core/Routine.h"

#include "engine/core/FramePool.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"

namespace engine {

void* Routine::promise_type::operator new(std::size_t size) {
  return FramePool::Allocate(size);
}
void Routine::promise_type::operator delete(void* p, std::size_t size) {
  FramePool::Free(p, size);
}

void Routine::promise_type::unhandled_exception() {
  // Ending the program here means no exception can pass into an awaiting routine or the scheduler.
  Log::Error("routine threw an exception; the game cannot continue safely");
  std::terminate();
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  if (p.continuation) {
    if (p.root) p.root->current = p.continuation;
    return p.continuation;
  }
  // Only the outermost routine gets here. Its frame stays suspended at its end until the scheduler
  // sees done and destroys it.
  if (p.root) p.root->done = true;
  return std::noop_coroutine();
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::Awaiter::await_suspend(Handle parent) noexcept {
  promise_type& cp = child.promise();
  cp.root = parent.promise().root;
  cp.continuation = parent;
  // The next wait may happen inside the child, so the scheduler must resume the child and not the
  // parent.
  if (cp.root) cp.root->current = child;
  return child;
}

bool RoutineHandle::running() const {
  return scheduler_ && scheduler_->Running(*this);
}

void RoutineHandle::Stop() {
  if (scheduler_) scheduler_->Stop(*this);
}

const std::string& RoutineHandle::debugName() const {
  static const std::string kNone;
  return scheduler_ ? scheduler_->Name(*this) : kNone;
}

// A condition that already holds, or an empty one, does not suspend at all. Other waits always
// suspend, even for zero seconds.
bool WaitAwaiter::await_ready() {
  switch (kind) {
    case WaitKind::Until:
      return !predicate || predicate();
    case WaitKind::While:
      return !predicate || !predicate();
    default:
      return false;
  }
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
  RoutineState* s = h.promise().root;
  if (!s) return;  // a routine resumed outside any scheduler; nothing to park it in
  s->current = h;
  s->wait = kind;
  s->predicate = std::move(predicate);
  const Time& t = s->scheduler->time();
  if (kind == WaitKind::Seconds) s->until = t.time() + seconds;
  if (kind == WaitKind::Realtime) s->until = t.unscaledTime() + seconds;
  s->scheduler->Park(*s);
}

}  // namespace engine
