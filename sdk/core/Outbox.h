#pragma once
// Writes the stand-ins' records to their files on a thread of its own, so that no frame waits
// for the disk, in the order they were handed in. A file that cannot be written is reported once
// and its lines are dropped (the records in memory stay complete).
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sdk {

class Outbox {
 public:
  Outbox() = default;
  // Writes what is still queued, then stops the thread.
  ~Outbox();
  Outbox(const Outbox&) = delete;
  Outbox& operator=(const Outbox&) = delete;

  // A file to write lines to; the thread creates it empty (or empties it) at once. Returns its
  // channel.
  int Open(std::filesystem::path file);
  // Queues one line (without its newline) for `channel`. Any thread.
  void Append(int channel, std::string line);
  // Waits until every line appended before the call is written; false when `bound` passed
  // first. For tests and the end of a run.
  bool Flush(std::chrono::milliseconds bound);

 private:
  struct Channel {
    std::filesystem::path file;
    std::ofstream out;
    bool failed = false;
  };
  struct Line {
    int channel;
    std::string text;
    bool open = false;  // not a line: create the channel's file
  };
  void Run();
  void Write(std::vector<Line>& batch);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable written_;
  std::deque<Line> queue_;
  std::uint64_t appended_ = 0;  // lines handed in
  std::uint64_t done_ = 0;      // lines written (or dropped)
  bool stop_ = false;
  std::vector<std::unique_ptr<Channel>> channels_;  // the thread's, once created
  std::thread thread_;
};

}  // namespace sdk
