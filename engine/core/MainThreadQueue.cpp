/*
 * Swaps the pending tasks out under the lock and runs them outside it, so a task may itself post
 * without deadlocking.
 */
#include "engine/core/MainThreadQueue.h"

namespace engine {

void MainThreadQueue::Post(Task task) {
  std::lock_guard lock(mutex_);
  pending_.push_back(std::move(task));
}

void MainThreadQueue::Drain() {
  std::vector<Task> tasks;
  {
    std::lock_guard lock(mutex_);
    tasks.swap(pending_);
  }
  for (auto& t : tasks)
    t();
}

bool MainThreadQueue::Empty() const {
  std::lock_guard lock(mutex_);
  return pending_.empty();
}

}  // namespace engine
