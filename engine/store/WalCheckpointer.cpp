#include "engine/store/WalCheckpointer.h"

#include <sqlite3.h>

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/WorkerThread.h"
#include "engine/store/Sqlite.h"

namespace engine {
namespace {

constexpr int kPassiveRounds = 4;
// How long a RESTART or TRUNCATE waits for readers on the latest snapshot. Writers are kept
// out meanwhile (their commits move to the next frame), so it stays short.
constexpr int kWriterLockWaitMs = 50;

}  // namespace

WalCheckpointer::WalCheckpointer(std::filesystem::path file)
    : file_(std::move(file)), wal_(file_.string() + "-wal") {
  thread_ = StartWorkerThread([this] { Run(); });
}

WalCheckpointer::~WalCheckpointer() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  idle_.notify_all();
  thread_.join();
}

void WalCheckpointer::Request(int pages) {
  {
    std::lock_guard lock(mutex_);
    pending_ = true;
    queued_.pages = std::max(queued_.pages, pages);
    if (pages >= restartAt_.load()) queued_.restart = true;
  }
  wake_.notify_one();
}

void WalCheckpointer::RequestTruncate() {
  {
    std::lock_guard lock(mutex_);
    pending_ = true;
    queued_.truncate = true;
  }
  wake_.notify_one();
}

bool WalCheckpointer::RestartPending() const {
  std::lock_guard lock(mutex_);
  return queued_.restart || runningRestart_;
}

void WalCheckpointer::Drain() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return stop_ || (!pending_ && !running_); });
}

WalCheckpointer::Counts WalCheckpointer::Completed() const {
  std::lock_guard lock(mutex_);
  return counts_;
}

void WalCheckpointer::Run() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return pending_ || stop_; });
      if (stop_) break;
      job = std::exchange(queued_, Job{});
      pending_ = false;
      running_ = true;
      runningRestart_ = job.restart;
    }
    RunJob(job);
    {
      std::lock_guard lock(mutex_);
      running_ = false;
      runningRestart_ = false;
      ++counts_.rounds;
    }
    idle_.notify_all();
  }
  db_.reset();
}

bool WalCheckpointer::Connect() {
  if (db_) return true;
  sqlite3* raw = nullptr;
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW;
  if (sqlite3_open_v2(file_.c_str(), &raw, flags, nullptr) != SQLITE_OK) {
    sqlite3_close_v2(raw);
    return false;
  }
  db_.reset(raw);
  sqlite3_busy_timeout(raw, kWriterLockWaitMs);
  // A connection learns that the file is in WAL mode only when it first reads it.
  int rc = SQLITE_OK;
  if (sqlite::QueryText(raw, "PRAGMA journal_mode", rc) != "wal") {
    db_.reset();
    return false;
  }
  return true;
}

bool WalCheckpointer::Exclusive(int mode) {
  exclusiveSeq_.fetch_add(1);
  int rc = sqlite3_wal_checkpoint_v2(db_.get(), nullptr, mode, nullptr, nullptr);
  exclusiveSeq_.fetch_add(1);
  return rc == SQLITE_OK;
}

void WalCheckpointer::RunJob(const Job& job) {
  if (!Connect()) return;
  sqlite3* db = db_.get();
  // Passive rounds copy what they can without keeping anyone waiting; a few catch up with what
  // the writer added during the first.
  int rc = SQLITE_OK;
  int log = 0;
  int copied = 0;
  bool progressed = true;
  for (int round = 0; round < kPassiveRounds; ++round) {
    int before = copied;
    rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &log, &copied);
    progressed = round == 0 || copied > before;
    if (rc != SQLITE_OK || copied >= log || !progressed) break;
  }
  if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY && !reported_) {
    Log::Warning("Prefs: background checkpoint of " + file_.string() +
                 " failed: " + sqlite::ErrorText(db));
    reported_ = true;
  }
  bool caughtUp = rc == SQLITE_OK && copied >= log;
  if (caughtUp) restartAt_.store(kRestartPages);
  // A journal file that a reader made grow is cut back here once it is all copied, rather
  // than by the next commit on the main thread.
  std::error_code ec;
  bool oversized = caughtUp && std::filesystem::file_size(wal_, ec) > kJournalFileLimit && !ec;
  if (!job.truncate && !job.restart && !oversized) return;

  // A reader still on an older snapshot keeps frames from being copied (the passive rounds stop
  // making progress, or find it busy); waiting for it would only keep the writer out. Try again
  // once the journal has grown further.
  bool pinned = !caughtUp && (rc != SQLITE_OK || !progressed);
  // TRUNCATE rather than RESTART, so that cutting the file back happens on this thread too.
  bool done = !pinned && Exclusive(SQLITE_CHECKPOINT_TRUNCATE);
  std::lock_guard lock(mutex_);
  if (done) {
    ++(job.truncate ? counts_.truncates : counts_.restarts);
    restartAt_.store(kRestartPages);
  } else {
    ++counts_.heldBack;
    restartAt_.store(std::max(job.pages, log) + kRestartPages);
  }
}

}  // namespace engine
