#pragma once
// The SQLite file behind Prefs: opening with WAL, a version check, migrations and a quick check,
// reading every row, and writing changes in transactions that never wait for a lock in a frame.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/store/PrefsSchema.h"
#include "engine/store/PrefsValue.h"
#include "engine/store/Sqlite.h"
#include "engine/store/WalCheckpointer.h"

namespace engine {

enum class StoreOpenStatus {
  Opened,
  Unusable,     // the file is not a store of ours or is damaged: move it aside
  Unavailable,  // the file may be fine but cannot be used now (locked, read-only, I/O, a newer
                // format): keep it
};

// Frame commits leave fsync to the next checkpoint (WAL keeps them safe from a process kill);
// pause, quit and Save sync fully.
enum class Durability { Frame, Full };

enum class WriteOutcome {
  Done,
  Deferred,  // our own checkpoint holds the file, or the journal waits for one: try next frame
  Locked,    // another connection holds the lock
  Failed,    // the write itself failed: a full disk, an I/O error, a value too large
};

// What the store did, for tests and benchmarks.
struct PrefsStats {
  int commits = 0;         // transactions that reached the file
  int deferred = 0;        // commits moved to a later frame (our checkpoint, a journal to catch up)
  int locked = 0;          // commits that found the file locked by another connection
  int lockWaits = 0;       // waits for a lock, each kLockPollMs (open, pause and exit only)
  int frameLockWaits = 0;  // waits for a lock during a frame's commit: must stay 0
  WalCheckpointer::Counts checkpoints;
};

class PrefsDatabase {
 public:
  PrefsDatabase() = default;
  ~PrefsDatabase() { Close(); }
  // The journal and busy hooks hold this object's address.
  PrefsDatabase(const PrefsDatabase&) = delete;
  PrefsDatabase& operator=(const PrefsDatabase&) = delete;

  using RowVisitor = std::function<void(std::string key, PrefsValue value)>;
  using BadRowVisitor = std::function<void(std::string_view key, std::string_view why)>;

  // `lockWait`: how long opening waits for another process's lock.
  StoreOpenStatus Open(const std::filesystem::path& file,
                       std::span<const PrefsMigration> migrations,
                       std::chrono::milliseconds lockWait);
  // A store that lives only as long as this object (nothing reaches the disk).
  bool OpenInMemory(std::span<const PrefsMigration> migrations);
  bool IsOpen() const { return db_ != nullptr; }
  void Close();
  // The format version the file had before this open migrated it, or -1 when it was current.
  int MigratedFrom() const { return migratedFrom_; }

  // Calls `onRow` for every readable row and `onBad` for each row that cannot be read as a
  // preference; false when the table itself cannot be read.
  bool ReadAll(const RowVisitor& onRow, const BadRowVisitor& onBad);

  // A transaction: Begin, writes, Commit (which rolls back on failure). `lockWait` is zero in
  // frames: a lock held elsewhere is never waited for there.
  WriteOutcome Begin(Durability durability, std::chrono::milliseconds lockWait);
  // Writes a row; `inFile` says the file is known to hold one (an update is cheaper), and a
  // row another process removed meanwhile is created again.
  bool Write(std::string_view key, const PrefsValue& value, bool inFile);
  bool Remove(std::string_view key);
  bool RemoveAll();
  WriteOutcome Commit();
  void Rollback();
  // How the last failed step failed.
  WriteOutcome LastOutcome() const;

  // Asks the checkpointer to empty the journal (after pause and quit); returns at once.
  void RequestTruncate();
  // True (and counted as deferred) while the journal is at its cap and the checkpoint that
  // restarts it is still to come: commits that may not wait skip the frame meanwhile, a
  // backstop for a writer the checkpointer cannot keep up with.
  bool HoldBackForJournal();
  // Blocks until the checkpointer is idle (tests and benchmarks).
  void DrainCheckpoints();

  const std::string& LastError() const { return error_; }
  PrefsStats Stats() const;

  // The journal size, in pages, at which a background checkpoint is asked for; the size from
  // which it also restarts the journal; the size at which frame commits wait for that.
  static constexpr int kCheckpointPages = 256;
  static constexpr int kForcedCheckpointPages = WalCheckpointer::kRestartPages;
  static constexpr int kJournalCapPages = 2 * kForcedCheckpointPages;
  static constexpr int kLockPollMs = 5;

 private:
  StoreOpenStatus Fail(StoreOpenStatus status, std::string_view step);
  StoreOpenStatus Classify(int rc) const;
  StoreOpenStatus Configure(bool onDisk, std::span<const PrefsMigration> migrations);
  StoreOpenStatus CheckShape();
  int Prepare();
  bool Step(sqlite3_stmt* statement, std::string_view what);
  bool Bind(sqlite3_stmt* statement, std::string_view key, const PrefsValue& value);
  void SetSync(Durability durability);

  static int OnWalCommit(void* self, sqlite3* db, const char* name, int pages);
  static int OnBusy(void* self, int count);

  sqlite::Connection db_;
  std::unique_ptr<WalCheckpointer> checkpointer_;
  sqlite::Statement select_, upsert_, update_, remove_, removeAll_, begin_, commit_, rollback_;
  Durability durability_ = Durability::Frame;
  int lockWaitMs_ = 0;
  bool inFrame_ = false;
  int journalPages_ = 0;  // journal size after the last commit
  int lastRc_ = 0;
  std::uint64_t exclusiveMark_ = 0;  // the checkpointer's mark before the last step
  int migratedFrom_ = -1;
  PrefsStats stats_;
  std::string error_;
};

}  // namespace engine
