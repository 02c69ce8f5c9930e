#include "engine/store/PrefsDatabase.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <utility>

namespace engine {
namespace {

// Waits for a lock held by another process: short, since a frame must not stall.
constexpr int kFrameBusyMs = 10;
constexpr int kFullBusyMs = 1000;
constexpr int kOpenBusyMs = 200;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs ("
    "key TEXT PRIMARY KEY NOT NULL, "
    "kind INTEGER NOT NULL, "
    "value) WITHOUT ROWID";

std::string_view ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  int bytes = sqlite3_column_bytes(statement, column);
  return text ? std::string_view(text, static_cast<std::size_t>(bytes)) : std::string_view();
}

// The row's value as its kind says, or a reason why it cannot be one.
std::variant<PrefsValue, std::string> ReadValue(sqlite3_stmt* row) {
  sqlite3_int64 kind = sqlite3_column_int64(row, 1);
  int stored = sqlite3_column_type(row, 2);
  switch (kind) {
    case static_cast<int>(PrefsType::Int): {
      if (stored != SQLITE_INTEGER) return std::string("an int entry holds no integer");
      sqlite3_int64 v = sqlite3_column_int64(row, 2);
      if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
        return std::string("int value ") + std::to_string(v) + " is out of range";
      }
      return PrefsValue(static_cast<int>(v));
    }
    case static_cast<int>(PrefsType::Float): {
      if (stored != SQLITE_FLOAT && stored != SQLITE_INTEGER) {
        return std::string("a float entry holds no number");
      }
      return PrefsValue(static_cast<float>(sqlite3_column_double(row, 2)));
    }
    case static_cast<int>(PrefsType::String): {
      if (stored != SQLITE_TEXT) return std::string("a string entry holds no text");
      return PrefsValue(std::string(ColumnText(row, 2)));
    }
    default:
      return std::string("unknown kind ") + std::to_string(kind);
  }
}

}  // namespace

StoreOpenStatus PrefsDatabase::Classify(int rc) const {
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_ERROR:  // schema that is not ours
    case SQLITE_MISMATCH:
    case SQLITE_FORMAT:
      return StoreOpenStatus::Unusable;
    default:
      return StoreOpenStatus::Unavailable;
  }
}

StoreOpenStatus PrefsDatabase::Fail(StoreOpenStatus status, std::string_view step) {
  error_ = std::string(step) + ": " + sqlite::ErrorText(db_.get());
  Close();
  return status;
}

StoreOpenStatus PrefsDatabase::Open(const std::filesystem::path& file) {
  Close();
  sqlite3* raw = nullptr;
  // One thread uses the connection, so SQLite's own locking per call is not needed.
  int rc =
      sqlite3_open_v2(file.c_str(), &raw,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  db_.reset(raw);
  if (rc != SQLITE_OK) return Fail(Classify(rc), "open");
  StoreOpenStatus status = Configure(true);
  if (status == StoreOpenStatus::Opened) {
    // Replaces SQLite's automatic checkpoint, which would run (and fsync) inside a frame.
    checkpointer_ = std::make_unique<WalCheckpointer>(file);
    sqlite3_wal_hook(db_.get(), &PrefsDatabase::OnWalCommit, this);
  }
  return status;
}

int PrefsDatabase::OnWalCommit(void* self, sqlite3*, const char*, int pages) {
  static_cast<PrefsDatabase*>(self)->walPages_ = pages;  // acted on once the commit is done
  return SQLITE_OK;
}

void PrefsDatabase::KeepJournalSmall() {
  int pages = std::exchange(walPages_, 0);
  if (pages >= kForcedCheckpointPages) {
    // Waits for a background checkpoint in progress, copies the rest and makes the next write
    // start the journal afresh: a hitch, but only for a writer that never pauses.
    sqlite3* db = db_.get();
    auto restart = [db] {
      sqlite3_busy_timeout(db, kFullBusyMs);
      sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
    };
    if (checkpointer_) {
      checkpointer_->RunExclusive(restart);
    } else {
      restart();
    }
  } else if (pages >= kCheckpointPages && checkpointer_) {
    checkpointer_->Request();  // requests made while one runs are folded into one
  }
}

bool PrefsDatabase::OpenInMemory() {
  Close();
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(
      ":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  db_.reset(raw);
  if (rc != SQLITE_OK) {
    Fail(StoreOpenStatus::Unavailable, "open");
    return false;
  }
  return Configure(false) == StoreOpenStatus::Opened;
}

StoreOpenStatus PrefsDatabase::Configure(bool onDisk) {
  sqlite3* db = db_.get();
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kOpenBusyMs);
  int rc = SQLITE_OK;
  std::string check = sqlite::QueryText(db, "PRAGMA quick_check", rc);
  if (rc != SQLITE_OK) return Fail(Classify(rc), "quick check");
  if (check != "ok") {
    error_ = "quick check failed: " + check;
    Close();
    return StoreOpenStatus::Unusable;
  }
  // Checked before anything is written, so that a database of another program is moved aside
  // exactly as it was.
  if (StoreOpenStatus shape = CheckShape(); shape != StoreOpenStatus::Opened) return shape;
  if (onDisk) {
    std::string mode = sqlite::QueryText(db, "PRAGMA journal_mode=WAL", rc);
    if (rc != SQLITE_OK) return Fail(Classify(rc), "journal");
    if (mode != "wal") {
      error_ = "the file system refused the WAL journal (mode " + mode + ")";
      Close();
      return StoreOpenStatus::Unavailable;
    }
    if (sqlite3_db_readonly(db, "main") == 1) {
      error_ = "the file is read-only";
      Close();
      return StoreOpenStatus::Unavailable;
    }
    if ((rc = sqlite::Exec(db, "PRAGMA synchronous=NORMAL")) != SQLITE_OK) {
      return Fail(Classify(rc), "synchronous");
    }
    // A journal that once grew is cut back when it starts afresh.
    sqlite::Exec(db, "PRAGMA journal_size_limit=1048576");
  }
  if ((rc = sqlite::Exec(db, kCreateTable)) != SQLITE_OK) return Fail(Classify(rc), "create table");
  if (int failed = Prepare(); failed != SQLITE_OK) return Fail(Classify(failed), "prepare");
  return StoreOpenStatus::Opened;
}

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
  select_.reset();
  upsert_.reset();
  update_.reset();
  remove_.reset();
  removeAll_.reset();
  begin_.reset();
  commit_.reset();
  rollback_.reset();
  db_.reset();
}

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
  sqlite3_reset(s);
  if (rc != SQLITE_DONE) {
    error_ = "read: " + sqlite::ErrorText(db_.get());
    return false;
  }
  return true;
}

bool PrefsDatabase::Step(sqlite3_stmt* statement, std::string_view what) {
  int rc = sqlite3_step(statement);
  bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
  if (!ok) error_ = std::string(what) + ": " + sqlite::ErrorText(db_.get());
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return ok;
}

void PrefsDatabase::SetSync(Durability durability) {
  if (durability == durability_) return;
  sqlite::Exec(db_.get(), durability == Durability::Full ? "PRAGMA synchronous=FULL"
                                                         : "PRAGMA synchronous=NORMAL");
  durability_ = durability;
}

bool PrefsDatabase::Begin(Durability durability) {
  if (!db_) {
    error_ = "the store is closed";
    return false;
  }
  sqlite3_busy_timeout(db_.get(), durability == Durability::Full ? kFullBusyMs : kFrameBusyMs);
  SetSync(durability);
  return Step(begin_.get(), "begin");
}

bool PrefsDatabase::Upsert(std::string_view key, const PrefsValue& value) {
  return Write(upsert_.get(), key, value);
}

bool PrefsDatabase::Update(std::string_view key, const PrefsValue& value) {
  if (!Write(update_.get(), key, value)) return false;
  return sqlite3_changes(db_.get()) > 0 || Upsert(key, value);
}

bool PrefsDatabase::Write(sqlite3_stmt* s, std::string_view key, const PrefsValue& value) {
  sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_int(s, 2, static_cast<int>(TypeOf(value)));
  std::visit(
      [s](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, int>) {
          sqlite3_bind_int(s, 3, v);
        } else if constexpr (std::is_same_v<T, float>) {
          sqlite3_bind_double(s, 3, static_cast<double>(v));
        } else {
          sqlite3_bind_text(s, 3, v.data(), static_cast<int>(v.size()), SQLITE_STATIC);
        }
      },
      value);
  return Step(s, "write");
}

bool PrefsDatabase::Remove(std::string_view key) {
  sqlite3_bind_text(remove_.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  return Step(remove_.get(), "delete");
}

bool PrefsDatabase::RemoveAll() {
  return Step(removeAll_.get(), "delete all");
}

bool PrefsDatabase::Commit() {
  bool ok = Step(commit_.get(), "commit");
  if (!ok) Rollback();
  KeepJournalSmall();
  return ok;
}

void PrefsDatabase::Rollback() {
  if (db_ && !sqlite3_get_autocommit(db_.get())) {
    sqlite3_step(rollback_.get());
    sqlite3_reset(rollback_.get());
  }
}

bool PrefsDatabase::Checkpoint() {
  if (!db_) return false;
  sqlite3_busy_timeout(db_.get(), kFullBusyMs);
  int rc = SQLITE_OK;
  auto truncate = [this, &rc] {
    rc =
        sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  };
  if (checkpointer_) {
    checkpointer_->RunExclusive(truncate);
  } else {
    truncate();
  }
  if (rc != SQLITE_OK) {
    error_ = "checkpoint: " + sqlite::ErrorText(db_.get());
    return false;
  }
  return true;
}

}  // namespace engine
