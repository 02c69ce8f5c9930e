#pragma once
// The result of an asynchronous operation of a stand-in, as the real SDKs hand them out: it
// completes once, on the stand-in's worker thread; continuations run there, or on the main
// thread through the world's main-thread queue. Copies share one state. Any thread.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/MainThreadQueue.h"

namespace sdk {

template <class T>
class Promise;

template <class T>
class Future {
 public:
  using Continuation = std::function<void(const T&)>;

  Future() = default;

  bool valid() const { return state_ != nullptr; }
  bool IsCompleted() const {
    if (!state_) return false;
    std::lock_guard lock(state_->mutex);
    return state_->result.has_value();
  }
  std::optional<T> Result() const {
    if (!state_) return std::nullopt;
    std::lock_guard lock(state_->mutex);
    return state_->result;
  }

  // Runs `then` on the thread that completes the future, or at once on this thread when it
  // has completed already.
  void ContinueWith(Continuation then) const {
    if (!state_ || !then) return;
    std::unique_lock lock(state_->mutex);
    if (!state_->result) {
      state_->continuations.push_back(std::move(then));
      return;
    }
    T result = *state_->result;
    lock.unlock();
    then(result);
  }

  // Runs `then` on the main thread: posted through `queue` when the future completes (at the
  // next drain of the queue, also when it has completed already).
  void ContinueWithOnMainThread(engine::MainThreadQueue& queue, Continuation then) const {
    if (!then) return;
    // Called once, so the continuation moves on instead of being copied on the worker.
    ContinueWith([&queue, then = std::move(then)](const T& result) mutable {
      queue.Post([then = std::move(then), result] { then(result); });
    });
  }

  // Blocks until completion or `bound`; true when completed. For tests and shutdown only.
  bool WaitFor(std::chrono::milliseconds bound) const {
    if (!state_) return false;
    std::unique_lock lock(state_->mutex);
    return state_->done.wait_for(lock, bound, [&] { return state_->result.has_value(); });
  }

 private:
  friend class Promise<T>;
  struct State {
    std::mutex mutex;
    std::condition_variable done;
    std::optional<T> result;
    std::vector<Continuation> continuations;
  };
  explicit Future(std::shared_ptr<State> state) : state_(std::move(state)) {}

  std::shared_ptr<State> state_;
};

// The stand-in's side of a Future.
template <class T>
class Promise {
 public:
  Promise() : state_(std::make_shared<typename Future<T>::State>()) {}

  Future<T> future() const { return Future<T>(state_); }

  // Completes the future and runs the continuations on this thread; later calls do nothing.
  void Complete(T value) {
    std::vector<typename Future<T>::Continuation> continuations;
    {
      std::lock_guard lock(state_->mutex);
      if (state_->result) return;
      state_->result = value;
      continuations.swap(state_->continuations);
    }
    state_->done.notify_all();
    for (auto& c : continuations) {
      c(value);
    }
  }

 private:
  std::shared_ptr<typename Future<T>::State> state_;
};

}  // namespace sdk
