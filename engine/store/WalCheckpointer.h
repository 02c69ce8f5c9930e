#pragma once
// Copies the store's WAL journal back into the store file on a background thread, so that the
// two fsyncs of a checkpoint never stall a frame. It uses a connection of its own; SQLite
// coordinates it with the main thread's writes, and a kill at any moment is as safe as ever.
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace engine {

class WalCheckpointer {
 public:
  explicit WalCheckpointer(std::filesystem::path file);
  // Lets a running checkpoint finish, then joins.
  ~WalCheckpointer();
  WalCheckpointer(const WalCheckpointer&) = delete;
  WalCheckpointer& operator=(const WalCheckpointer&) = delete;

  // Asks for a checkpoint; returns at once (main thread, after a commit).
  void Request();
  // Runs `checkpoint` on the calling thread once no background round is running, and keeps
  // new rounds from starting meanwhile (SQLite runs one checkpoint at a time and does not wait
  // for another).
  template <class F>
  void RunExclusive(F&& checkpoint) {
    std::lock_guard lock(round_);
    checkpoint();
  }
  // Checkpoints finished so far (for tests and benchmarks).
  int Completed() const { return completed_.load(); }

 private:
  void Run();

  std::filesystem::path file_;
  std::mutex mutex_;
  std::mutex round_;  // held while a checkpoint runs
  std::condition_variable wake_;
  bool requested_ = false;
  bool stop_ = false;
  std::atomic<int> completed_{0};
  std::thread thread_;
};

}  // namespace engine
