#include "engine/store/WalCheckpointer.h"

#include <sqlite3.h>

#include "engine/core/Log.h"
#include "engine/store/Sqlite.h"

namespace engine {
namespace {

constexpr int kRounds = 4;

}  // namespace

WalCheckpointer::WalCheckpointer(std::filesystem::path file) : file_(std::move(file)) {
  thread_ = std::thread([this] { Run(); });
}

WalCheckpointer::~WalCheckpointer() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void WalCheckpointer::Request() {
  {
    std::lock_guard lock(mutex_);
    requested_ = true;
  }
  wake_.notify_one();
}

void WalCheckpointer::Run() {
  sqlite::Connection db;
  bool reported = false;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return requested_ || stop_; });
      if (stop_) return;
      requested_ = false;
    }
    if (!db) {
      sqlite3* raw = nullptr;
      if (sqlite3_open_v2(file_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                          nullptr) != SQLITE_OK) {
        sqlite3_close_v2(raw);
        continue;
      }
      db.reset(raw);
      // A connection learns that the file is in WAL mode only when it first reads it.
      int rc = SQLITE_OK;
      if (sqlite::QueryText(raw, "PRAGMA journal_mode", rc) != "wal") {
        db.reset();
        continue;
      }
    }
    // Passive: copies what it can without waiting for the writer, which goes on meanwhile. A
    // few rounds catch up with what was written during the first, so that the next write can
    // start the journal afresh; a writer that never pauses is caught by the forced checkpoint.
    int rc = SQLITE_OK;
    for (int round = 0; round < kRounds; ++round) {
      int log = 0;
      int copied = 0;
      {
        std::lock_guard running(round_);
        rc = sqlite3_wal_checkpoint_v2(db.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &log, &copied);
      }
      if (rc != SQLITE_OK || copied >= log) break;
    }
    if (rc != SQLITE_OK && rc != SQLITE_BUSY && !reported) {
      Log::Warning("Prefs: background checkpoint of " + file_.string() +
                   " failed: " + sqlite::ErrorText(db.get()));
      reported = true;
    }
    completed_.fetch_add(1);
  }
}

}  // namespace engine
