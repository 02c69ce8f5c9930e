/*
 * Works off a queue of checks in order on one thread, which starts with the first check. The mutex
 * guards the queue, the busy count and the stop flag.
 */
#include "sdk/firebase/DependencyChecker.h"

#include "engine/core/WorkerThread.h"

namespace sdk::firebase {

DependencyChecker::~DependencyChecker() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    // Drops only waiting jobs; one already running finishes before the join returns.
    jobs_.clear();
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void DependencyChecker::Complete(Promise<DependencyStatus> promise, DependencyStatus status,
                                 Work work) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(Job{std::move(promise), status, std::move(work)});
    if (!thread_.joinable()) thread_ = engine::StartWorkerThread([this] { Run(); });
  }
  wake_.notify_one();
}

bool DependencyChecker::WaitIdle(std::chrono::milliseconds bound) {
  std::unique_lock lock(mutex_);
  return idle_.wait_for(lock, bound, [this] { return jobs_.empty() && busy_ == 0; });
}

void DependencyChecker::Run() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
    if (stop_) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    ++busy_;
    // Unlocked so that the work and the continuations can call Complete without deadlock.
    // Meanwhile busy_ keeps WaitIdle from taking the empty queue for idle.
    lock.unlock();
    if (job.work) job.work();
    job.promise.Complete(job.status);
    lock.lock();
    --busy_;
    idle_.notify_all();
  }
}

}  // namespace sdk::firebase
