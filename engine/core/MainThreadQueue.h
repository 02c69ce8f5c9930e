#pragma once
// The one queue through which work finished on other threads (web requests, service stand-ins)
// reaches the main thread. Posting is thread-safe; draining happens once per frame.
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
 public:
  using Task = std::function<void()>;

  void Post(Task task);
  // Runs every task posted before the call, in posting order; tasks posted meanwhile wait.
  void Drain();
  bool Empty() const;

 private:
  mutable std::mutex mutex_;
  std::vector<Task> pending_;
};

}  // namespace engine
