#pragma once
// Timed routines: C++20 coroutines that wait for game time, real time, a frame, the end of a
// frame, a condition, or another routine. A started routine runs its first step at once; after
// that the world resumes it at most once per frame, in the order routines last suspended.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

class Component;
class RoutineScheduler;
struct RoutineState;

// The coroutine type. Owning and move-only until it is started or awaited.
class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    RoutineState* root = nullptr;          // the started routine this frame belongs to
    std::coroutine_handle<> continuation;  // the routine awaiting this one, if nested

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(Handle h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  explicit operator bool() const { return static_cast<bool>(handle_); }
  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

  // Awaiting a routine runs it as a sub-routine: its first step at once, the caller continues
  // right after it finishes.
  struct Awaiter {
    Handle child;
    bool await_ready() noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() noexcept {}
  };
  Awaiter operator co_await() & noexcept { return {handle_}; }
  Awaiter operator co_await() && noexcept { return {handle_}; }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

// A weak handle to a started routine: it can stop it or ask whether it runs, never resume it.
// Stopping a finished, stopped or empty handle does nothing.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  bool running() const;
  explicit operator bool() const { return running(); }
  void Stop();
  const std::string& debugName() const;
  bool operator==(const RoutineHandle&) const = default;

 private:
  friend class RoutineScheduler;
  RoutineHandle(RoutineScheduler* s, std::uint32_t index, std::uint32_t generation)
      : scheduler_(s), index_(index), generation_(generation) {}
  RoutineScheduler* scheduler_ = nullptr;
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
};

// ---- waits -------------------------------------------------------------------------------
enum class WaitKind : std::uint8_t { NextFrame, Seconds, Realtime, EndOfFrame, Until, While };

struct WaitAwaiter {
  WaitKind kind;
  double seconds = 0;
  std::function<bool()> predicate;
  bool await_ready();
  void await_suspend(Routine::Handle h);
  void await_resume() noexcept {}
};

inline WaitAwaiter WaitForSeconds(double seconds) {
  return {WaitKind::Seconds, seconds, {}};
}
inline WaitAwaiter WaitForSecondsRealtime(double seconds) {
  return {WaitKind::Realtime, seconds, {}};
}
inline WaitAwaiter NextFrame() {
  return {WaitKind::NextFrame, 0, {}};
}
inline WaitAwaiter EndOfFrame() {
  return {WaitKind::EndOfFrame, 0, {}};
}
// g++ 12 destroys a temporary of a co_await expression twice when the routine is stopped while it
// waits there. A condition written in place must therefore hold nothing with a destructor
// (capture by reference or raw pointer); one that owns something (a Ref, a string) must be a
// named local passed in. The check below turns the crash into a compile error.
template <class P>
constexpr void CheckWaitCondition() {
  static_assert(std::is_lvalue_reference_v<P> ||
                    std::is_trivially_destructible_v<std::remove_cvref_t<P>>,
                "a condition written in a co_await must not own anything: capture by reference, "
                "or name it in a local variable first");
}
template <class P>
WaitAwaiter WaitUntil(P&& pred) {
  CheckWaitCondition<P>();
  return {WaitKind::Until, 0, std::function<bool()>(std::forward<P>(pred))};
}
template <class P>
WaitAwaiter WaitWhile(P&& pred) {
  CheckWaitCondition<P>();
  return {WaitKind::While, 0, std::function<bool()>(std::forward<P>(pred))};
}

}  // namespace engine
