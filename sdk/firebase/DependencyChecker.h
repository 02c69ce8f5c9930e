#pragma once
// Completes dependency checks on a worker thread of the stand-in's own, as the real SDK does:
// the future's continuations run on that thread. A check is handed to the thread once its delay
// has passed on the frame clock, and the frame that hands it over waits (at most `kHandOver`)
// until the thread has completed it, so that what the continuations post to the main thread
// arrives in the same frame of every run.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "sdk/core/Future.h"
#include "sdk/firebase/DependencyStatus.h"

namespace sdk::firebase {

class DependencyChecker {
 public:
  static constexpr std::chrono::milliseconds kHandOver{1000};
  using Work = std::function<void()>;  // runs on the worker before the future completes

  DependencyChecker() = default;
  // Stops the thread; checks not yet completed never complete.
  ~DependencyChecker();
  DependencyChecker(const DependencyChecker&) = delete;
  DependencyChecker& operator=(const DependencyChecker&) = delete;

  // Hands a check to the worker thread. Main thread.
  void Complete(Promise<DependencyStatus> promise, DependencyStatus status, Work work);
  // Waits until the worker has completed every check handed to it; false after `bound`.
  bool WaitIdle(std::chrono::milliseconds bound);

 private:
  struct Job {
    Promise<DependencyStatus> promise;
    DependencyStatus status;
    Work work;
  };
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Job> jobs_;
  int busy_ = 0;  // jobs taken by the worker and not finished
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace sdk::firebase
