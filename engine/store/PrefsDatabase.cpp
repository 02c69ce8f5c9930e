/*
 * Keeps preferences in one SQLite table, with kind and value columns per key. Opening runs
 * Configure, which checks the version, soundness and schema before it changes anything, then
 * switches to WAL, migrates and prepares the statements that later calls reuse. Writes go through
 * Begin, Write or Remove, and Commit, with Step running the statements and recording the code and
 * text of a failure. LastOutcome turns that code into a result the caller can act on. On disk, a
 * commit hook tracks the journal size and hands checkpoints to a WalCheckpointer; an in-memory
 * store has none, so its uses are guarded by null checks.
 */
#include "engine/store/PrefsDatabase.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <utility>

namespace engine {
namespace {

bool IsLock(int rc) {
  // Extended codes keep the primary code in the low byte: SQLITE_BUSY_SNAPSHOT is 517, and 517 &
  // 0xff is 5, SQLITE_BUSY.
  return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

std::string_view ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  // The size is asked for after the text, because fetching the text may convert the value and
  // change its length. The view points into SQLite's memory and ends with the next step or reset,
  // so callers copy it.
  int bytes = sqlite3_column_bytes(statement, column);
  return text ? std::string_view(text, static_cast<std::size_t>(bytes)) : std::string_view();
}

// The row's value as its kind says, or a reason why it cannot be one.
std::variant<PrefsValue, std::string> ReadValue(sqlite3_stmt* row) {
  sqlite3_int64 kind = sqlite3_column_int64(row, 1);
  // The storage type is read before the value, since SQLite leaves it undefined after a
  // conversion.
  int stored = sqlite3_column_type(row, 2);
  switch (kind) {
    case static_cast<int>(PrefsType::Int): {
      if (stored != SQLITE_INTEGER) return std::string("an int entry holds no integer");
      sqlite3_int64 v = sqlite3_column_int64(row, 2);
      // Checked in 64 bits before the cast: 2147483648 is reported as a bad row instead of turning
      // into another number.
      if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
        return std::string("int value ") + std::to_string(v) + " is out of range";
      }
      return PrefsValue(static_cast<int>(v));
    }
    case static_cast<int>(PrefsType::Float): {
      // An integer is accepted too, so a stored 2 reads as 2.0f.
      if (stored != SQLITE_FLOAT && stored != SQLITE_INTEGER) {
        return std::string("a float entry holds no number");
      }
      return PrefsValue(static_cast<float>(sqlite3_column_double(row, 2)));
    }
    case static_cast<int>(PrefsType::String): {
      if (stored != SQLITE_TEXT) return std::string("a string entry holds no text");
      // The explicit PrefsValue matters: a bare std::string would select the other alternative of
      // the result and be taken for an error reason.
      return PrefsValue(std::string(ColumnText(row, 2)));
    }
    default:
      return std::string("unknown kind ") + std::to_string(kind);
  }
}

}  // namespace

StoreOpenStatus PrefsDatabase::Classify(int rc) const {
  // The low byte decides, so extended variants of a code are classed with it. Codes not listed,
  // such as a lock, a full disk or an I/O error, say nothing against the content, so the file is
  // kept.
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_ERROR:  // schema that is not ours
    case SQLITE_MISMATCH:
    case SQLITE_FORMAT:
    case SQLITE_TOOBIG:  // opening reads only what is there: a record too big is a damaged one
      return StoreOpenStatus::Unusable;
    default:
      return StoreOpenStatus::Unavailable;
  }
}

StoreOpenStatus PrefsDatabase::Fail(StoreOpenStatus status, std::string_view step) {
  // The error text belongs to the connection, so it is copied before Close destroys it.
  error_ = std::string(step) + ": " + sqlite::ErrorText(db_.get());
  Close();
  return status;
}

StoreOpenStatus PrefsDatabase::Open(const std::filesystem::path& file,
                                    std::span<const PrefsMigration> migrations,
                                    std::chrono::milliseconds lockWait) {
  Close();
  sqlite3* raw = nullptr;
  // One thread uses the connection, so SQLite's own locking per call is not needed. A store
  // file that is a symbolic link is refused: nothing else belongs in the private data folder.
  int flags =
      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW;
  int rc = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
  // SQLite usually hands back a connection even when opening fails. Owning it at once lets Fail
  // read its message and then close it.
  db_.reset(raw);
  if (rc != SQLITE_OK) return Fail(Classify(rc), "open");
  // OnBusy reads this limit while Configure runs. It returns to zero afterwards, so a later lock
  // is not waited for until Begin sets a new limit.
  lockWaitMs_ = static_cast<int>(lockWait.count());
  StoreOpenStatus status = Configure(true, migrations);
  lockWaitMs_ = 0;
  if (status == StoreOpenStatus::Opened) {
    // Replaces SQLite's automatic checkpoint, which would run (and fsync) inside a frame.
    checkpointer_ = std::make_unique<WalCheckpointer>(file);
    // Installed after Configure, so commits made by migrations do not reach the hook.
    sqlite3_wal_hook(db_.get(), &PrefsDatabase::OnWalCommit, this);
  }
  return status;
}

int PrefsDatabase::OnWalCommit(void* self, sqlite3*, const char*, int pages) {
  auto& db = *static_cast<PrefsDatabase*>(self);
  db.journalPages_ = pages;
  // The request is repeated by each commit that leaves the journal at 256 pages or more. The hook
  // itself does no checkpoint work, because it runs inside the committing call.
  if (pages >= kCheckpointPages && db.checkpointer_) db.checkpointer_->Request(pages);
  return SQLITE_OK;
}

int PrefsDatabase::OnBusy(void* self, int count) {
  auto& db = *static_cast<PrefsDatabase*>(self);
  // SQLite passes how often it has already called for this lock. With a limit of 20 ms, counts 0
  // to 3 sleep 5 ms each, and count 4 gives 4 * 5 = 20 and gives up with SQLITE_BUSY. A limit of
  // zero gives up on the first call.
  if (count * kLockPollMs >= db.lockWaitMs_) return 0;
  ++(db.inFrame_ ? db.stats_.frameLockWaits : db.stats_.lockWaits);
  sqlite3_sleep(kLockPollMs);
  return 1;
}

bool PrefsDatabase::OpenInMemory(std::span<const PrefsMigration> migrations) {
  Close();
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(
      ":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  db_.reset(raw);
  if (rc != SQLITE_OK) {
    Fail(StoreOpenStatus::Unavailable, "open");
    return false;
  }
  // Without a file there is no journal to switch, no checkpointer and no hook.
  return Configure(false, migrations) == StoreOpenStatus::Opened;
}

// Takes a freshly opened connection to a usable store. Each failing path closes the connection and
// leaves the reason in error_, so the caller has nothing to clean up.
StoreOpenStatus PrefsDatabase::Configure(bool onDisk, std::span<const PrefsMigration> migrations) {
  sqlite3* db = db_.get();
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_handler(db, &PrefsDatabase::OnBusy, this);
  migratedFrom_ = -1;
  // The version comes first: a store from a newer build is left exactly as it is, even where
  // its schema would not pass our checks. Only a sound file is taken for one, though: a damaged
  // header can hold any version, and a damaged store left in place would never save again.
  int version = ReadVersion(db, error_);
  if (version < 0) {
    // The code is fetched while the connection is still open. A negative version without any
    // SQLite error behind it counts as an unusable file.
    int rc = sqlite3_extended_errcode(db);
    StoreOpenStatus status = rc == SQLITE_OK ? StoreOpenStatus::Unusable : Classify(rc);
    Close();
    return status;
  }
  int rc = SQLITE_OK;
  std::string check = sqlite::QueryText(db, "PRAGMA quick_check", rc);
  if (rc != SQLITE_OK) return Fail(Classify(rc), "quick check");
  if (check != "ok") {
    error_ = "quick check failed: " + check;
    Close();
    return StoreOpenStatus::Unusable;
  }
  int target = TargetVersion(migrations);
  if (version > target) {
    error_ = "it was written by a newer version of the game (store format " +
             std::to_string(version) + "; this build reads formats up to " +
             std::to_string(target) + ")";
    Close();
    return StoreOpenStatus::Unavailable;
  }
  // Checked before anything is written, so that a database of another program is moved aside
  // exactly as it was.
  if (StoreOpenStatus shape = CheckShape(); shape != StoreOpenStatus::Opened) return shape;
  if (onDisk) {
    std::string mode = sqlite::QueryText(db, "PRAGMA journal_mode=WAL", rc);
    if (rc != SQLITE_OK) return Fail(Classify(rc), "journal");
    // SQLite reports a refused switch by returning the mode still in force, not by an error code,
    // so the text has to be compared.
    if (mode != "wal") {
      error_ = "the file system refused the WAL journal (mode " + mode + ")";
      Close();
      return StoreOpenStatus::Unavailable;
    }
    // SQLite can fall back to a read-only connection although read-write was asked for, so success
    // in opening does not prove that writing works.
    if (sqlite3_db_readonly(db, "main") == 1) {
      error_ = "the file is read-only";
      Close();
      return StoreOpenStatus::Unavailable;
    }
    if ((rc = sqlite::Exec(db, "PRAGMA synchronous=NORMAL")) != SQLITE_OK) {
      return Fail(Classify(rc), "synchronous");
    }
    // No journal_size_limit: it would cut the journal file back inside the commit that starts
    // it over, on the main thread. The checkpoint thread does that instead.
  }
  if (version < target) {
    if ((rc = Migrate(db, version, migrations, error_)) != SQLITE_OK) {
      // Rolled back: the file is as it was, so it is kept, never moved aside.
      Close();
      return StoreOpenStatus::Unavailable;
    }
    // Set only after the migrations succeed, so a failed one still reports -1.
    migratedFrom_ = version;
  }
  // Statements come after the migrations, because a new file has no prefs table to prepare them
  // against until then.
  if (int failed = Prepare(); failed != SQLITE_OK) return Fail(Classify(failed), "prepare");
  return StoreOpenStatus::Opened;
}

// Accepts a schema that holds nothing but prefs and SQLite's internal objects, such as automatic
// indexes. A missing prefs table passes as well, which lets a new, empty file through to the
// migrations.
StoreOpenStatus PrefsDatabase::CheckShape() {
  sqlite3* db = db_.get();
  int rc = SQLITE_OK;
  std::string foreign = sqlite::QueryText(
      db, "SELECT name FROM sqlite_schema WHERE name <> 'prefs' AND name NOT LIKE 'sqlite_%'", rc);
  if (rc != SQLITE_OK) return Fail(Classify(rc), "schema");
  if (!foreign.empty()) {
    error_ = "it holds \"" + foreign + "\", which is not part of the store";
    Close();
    return StoreOpenStatus::Unusable;
  }
  std::string ours =
      sqlite::QueryText(db, "SELECT name FROM sqlite_schema WHERE name = 'prefs'", rc);
  if (rc != SQLITE_OK) return Fail(Classify(rc), "schema");
  // Compiling the query is enough to prove that the three columns exist; no row is read.
  if (!ours.empty() && !sqlite::Prepare(db, "SELECT key, kind, value FROM prefs")) {
    return Fail(StoreOpenStatus::Unusable, "schema");
  }
  return StoreOpenStatus::Opened;
}

int PrefsDatabase::Prepare() {
  sqlite3* db = db_.get();
  const std::pair<sqlite::Statement*, const char*> statements[] = {
      {&select_, "SELECT key, kind, value FROM prefs"},
      {&upsert_,
       "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
       "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
      {&update_, "UPDATE prefs SET kind = ?2, value = ?3 WHERE key = ?1"},
      {&remove_, "DELETE FROM prefs WHERE key = ?1"},
      {&removeAll_, "DELETE FROM prefs"},
      {&begin_, "BEGIN IMMEDIATE"},
      {&commit_, "COMMIT"},
      {&rollback_, "ROLLBACK"},
  };
  for (const auto& [statement, sql] : statements) {
    *statement = sqlite::Prepare(db, sql);
    // A table of another shape (not our schema) fails here, before anything is read.
    if (!*statement) return sqlite3_errcode(db);
  }
  return SQLITE_OK;
}

void PrefsDatabase::Close() {
  checkpointer_.reset();  // before the connection, whose close may checkpoint one last time
  // Statements are released before the connection they belong to. Resetting an empty pointer does
  // nothing, so Close may be called repeatedly. error_ is left alone, which lets a failed open
  // still explain itself.
  select_.reset();
  upsert_.reset();
  update_.reset();
  remove_.reset();
  removeAll_.reset();
  begin_.reset();
  commit_.reset();
  rollback_.reset();
  db_.reset();
  journalPages_ = 0;
}

// A bad row goes to onBad and reading continues; a false result means the scan stopped early,
// possibly after some rows were already delivered.
bool PrefsDatabase::ReadAll(const RowVisitor& onRow, const BadRowVisitor& onBad) {
  sqlite3_stmt* s = select_.get();
  sqlite3_reset(s);
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    std::string key(ColumnText(s, 0));
    auto value = ReadValue(s);
    if (auto* why = std::get_if<std::string>(&value)) {
      onBad(key, *why);
    } else {
      onRow(std::move(key), std::move(std::get<PrefsValue>(value)));
    }
  }
  // The reset ends the read, which would otherwise keep its snapshot open and hold back
  // checkpoints. The loop's own rc is kept for the check below.
  sqlite3_reset(s);
  if (rc != SQLITE_DONE) {
    error_ = "read: " + sqlite::ErrorText(db_.get());
    return false;
  }
  return true;
}

bool PrefsDatabase::Step(sqlite3_stmt* statement, std::string_view what) {
  // Marked before the step so that LastOutcome can ask whether our checkpointer held the writer
  // lock at some time since then.
  if (checkpointer_) exclusiveMark_ = checkpointer_->ExclusiveMark();
  int rc = sqlite3_step(statement);
  bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
  if (!ok) {
    // The failure is recorded before the cleanup below makes further SQLite calls.
    lastRc_ = sqlite3_extended_errcode(db_.get());
    error_ = std::string(what) + ": " + sqlite::ErrorText(db_.get());
  }
  sqlite3_reset(statement);
  // Bind passes pointers without copying, so they are dropped here before the caller's key and
  // value can go away.
  sqlite3_clear_bindings(statement);
  return ok;
}

void PrefsDatabase::SetSync(Durability durability) {
  if (durability == durability_) return;
  sqlite::Exec(db_.get(), durability == Durability::Full ? "PRAGMA synchronous=FULL"
                                                         : "PRAGMA synchronous=NORMAL");
  durability_ = durability;
}

// Valid after a failed step or bind. A lock counts as Deferred when our own checkpointer held it
// since the mark, and as Locked otherwise.
WriteOutcome PrefsDatabase::LastOutcome() const {
  if (!IsLock(lastRc_)) return WriteOutcome::Failed;
  return checkpointer_ && checkpointer_->HeldWriterLockSince(exclusiveMark_)
             ? WriteOutcome::Deferred
             : WriteOutcome::Locked;
}

WriteOutcome PrefsDatabase::Begin(Durability durability, std::chrono::milliseconds lockWait) {
  if (!db_) {
    lastRc_ = SQLITE_MISUSE;
    error_ = "the store is closed";
    return WriteOutcome::Failed;
  }
  lockWaitMs_ = static_cast<int>(lockWait.count());
  // A zero wait is what identifies a frame commit, and it picks the counter that OnBusy raises.
  inFrame_ = lockWait.count() == 0;
  // This has to precede BEGIN, because SQLite refuses to change the sync level inside a
  // transaction.
  SetSync(durability);
  if (Step(begin_.get(), "begin")) return WriteOutcome::Done;
  WriteOutcome outcome = LastOutcome();
  ++(outcome == WriteOutcome::Locked ? stats_.locked : stats_.deferred);
  return outcome;
}

bool PrefsDatabase::Write(std::string_view key, const PrefsValue& value, bool inFile) {
  if (!inFile) {
    return Bind(upsert_.get(), key, value) && Step(upsert_.get(), "write");
  }
  if (!Bind(update_.get(), key, value) || !Step(update_.get(), "write")) return false;
  // Zero changed rows means that the update found no such key, so the row is inserted instead. The
  // values are bound again because Step has cleared them.
  return sqlite3_changes(db_.get()) > 0 ||
         (Bind(upsert_.get(), key, value) && Step(upsert_.get(), "write"));
}

// Key and value are bound by pointer, so both must stay alive and unchanged until Step has run the
// statement.
bool PrefsDatabase::Bind(sqlite3_stmt* s, std::string_view key, const PrefsValue& value) {
  int rc = sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  if (rc == SQLITE_OK) rc = sqlite3_bind_int(s, 2, static_cast<int>(TypeOf(value)));
  if (rc == SQLITE_OK) {
    rc = std::visit(
        [s](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, int>) {
            return sqlite3_bind_int(s, 3, v);
          } else if constexpr (std::is_same_v<T, float>) {
            // Each float fits a double exactly, so the cast back in ReadValue returns the same
            // number.
            return sqlite3_bind_double(s, 3, static_cast<double>(v));
          } else {
            return sqlite3_bind_text64(s, 3, v.data(), v.size(), SQLITE_STATIC, SQLITE_UTF8);
          }
        },
        value);
  }
  if (rc != SQLITE_OK) {
    // A value longer than SQLite takes fails here, before any step.
    lastRc_ = rc;
    error_ = std::string("write: ") + sqlite3_errstr(rc) + " (code " + std::to_string(rc) + ")";
    // The key may already be bound when the value fails, so its pointer must not stay behind in
    // the reused statement.
    sqlite3_clear_bindings(s);
    return false;
  }
  return true;
}

bool PrefsDatabase::Remove(std::string_view key) {
  sqlite3_stmt* s = remove_.get();
  if (sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8) != SQLITE_OK) {
    lastRc_ = SQLITE_TOOBIG;
    error_ = "delete: the key is too long";
    return false;
  }
  // A key without a row is no failure: the statement completes having deleted nothing.
  return Step(s, "delete");
}

bool PrefsDatabase::RemoveAll() {
  return Step(removeAll_.get(), "delete all");
}

WriteOutcome PrefsDatabase::Commit() {
  if (Step(commit_.get(), "commit")) {
    ++stats_.commits;
    return WriteOutcome::Done;
  }
  // The outcome is taken before the rollback so that it describes the failed commit.
  WriteOutcome outcome = LastOutcome();
  Rollback();
  return outcome;
}

void PrefsDatabase::Rollback() {
  // Autocommit is off only while a transaction is open. SQLite ends the transaction itself on some
  // errors, such as a full disk, and a ROLLBACK would then fail. Stepping directly instead of
  // through Step leaves lastRc_ and error_ describing the original failure.
  if (db_ && !sqlite3_get_autocommit(db_.get())) {
    sqlite3_step(rollback_.get());
    sqlite3_reset(rollback_.get());
  }
}

void PrefsDatabase::RequestTruncate() {
  if (checkpointer_) checkpointer_->RequestTruncate();
}

bool PrefsDatabase::HoldBackForJournal() {
  // All three conditions are needed: a large journal alone does not hold commits back unless a
  // restart is pending that can shrink it.
  if (journalPages_ < kJournalCapPages || !checkpointer_ || !checkpointer_->RestartPending()) {
    return false;
  }
  ++stats_.deferred;
  return true;
}

void PrefsDatabase::DrainCheckpoints() {
  if (checkpointer_) checkpointer_->Drain();
}

PrefsStats PrefsDatabase::Stats() const {
  PrefsStats stats = stats_;
  // The checkpoint counts live in the checkpointer, so they read as defaults once the store is
  // closed, while the other counters carry on.
  if (checkpointer_) stats.checkpoints = checkpointer_->Completed();
  return stats;
}

}  // namespace engine
