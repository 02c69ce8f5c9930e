#pragma once
// Runs every checkpoint of the store's WAL journal, on a thread and connection of its own, so
// that neither a checkpoint's fsyncs nor its waits for other processes' readers ever land in a
// frame. SQLite coordinates it with the main thread's writes; a kill at any moment is as safe
// as ever.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <thread>

#include "engine/store/Sqlite.h"

namespace engine {

class WalCheckpointer {
 public:
  // Journal size, in pages, from which a checkpoint also makes the journal start over: a writer
  // that never pauses can otherwise keep it from ever doing so.
  static constexpr int kRestartPages = 1000;
  // A journal file larger than this (a reader kept it from starting over) is cut back once it
  // has been copied.
  static constexpr std::uintmax_t kJournalFileLimit = std::uintmax_t{4} << 20;

  // Every checkpoint that starts the journal over is a TRUNCATE, so that cutting the file back
  // never falls to the main thread's next commit.
  struct Counts {
    int rounds = 0;     // requests handled
    int restarts = 0;   // journal started over because it had grown
    int truncates = 0;  // journal emptied after pause and quit
    int heldBack = 0;   // neither done: a reader held the journal
  };

  explicit WalCheckpointer(std::filesystem::path file);
  // Lets the round in progress finish, then joins.
  ~WalCheckpointer();
  WalCheckpointer(const WalCheckpointer&) = delete;
  WalCheckpointer& operator=(const WalCheckpointer&) = delete;

  // After a commit that left `pages` in the journal; returns at once (main thread).
  void Request(int pages);
  // Copies everything and empties the journal (after pause and quit); returns at once.
  void RequestTruncate();
  // A commit that finds the file locked while this thread runs a checkpoint that keeps writers
  // out retries next frame, and nobody else is to blame. Take a mark before the step; the lock
  // was ours if such a checkpoint ran at any moment since, even if it has ended by now.
  std::uint64_t ExclusiveMark() const { return exclusiveSeq_.load(); }
  bool HeldWriterLockSince(std::uint64_t mark) const {
    std::uint64_t now = exclusiveSeq_.load();
    return now != mark || (now & 1U) != 0;
  }
  // A RESTART has been asked for and not yet tried.
  bool RestartPending() const;
  // Blocks until every request made so far has been handled (tests and benchmarks).
  void Drain();
  Counts Completed() const;

 private:
  struct Job {
    int pages = 0;
    bool restart = false;
    bool truncate = false;
  };
  void Run();
  void RunJob(const Job& job);
  bool Connect();
  bool Exclusive(int mode);

  std::filesystem::path file_;
  std::filesystem::path wal_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  Job queued_;
  bool pending_ = false;
  bool running_ = false;
  bool runningRestart_ = false;
  bool stop_ = false;
  Counts counts_;
  // Written by the thread only; raised after a RESTART a reader held back, so that the next
  // try waits for the journal to grow again.
  std::atomic<int> restartAt_{kRestartPages};
  // Odd while an exclusive checkpoint runs; raised on entry and on exit.
  std::atomic<std::uint64_t> exclusiveSeq_{0};
  bool reported_ = false;
  sqlite::Connection db_;  // used by the thread only
  std::thread thread_;
};

}  // namespace engine
