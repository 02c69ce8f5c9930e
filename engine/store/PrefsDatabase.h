#pragma once
// The SQLite file behind Prefs: opening with WAL and a quick check, reading every row, and
// writing a frame's changes in one transaction.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/store/PrefsValue.h"
#include "engine/store/Sqlite.h"
#include "engine/store/WalCheckpointer.h"

namespace engine {

enum class StoreOpenStatus {
  Opened,
  Unusable,     // the file is not a store of ours or is damaged: move it aside
  Unavailable,  // the file may be fine but cannot be used now (locked, read-only, I/O): keep it
};

// Frame commits leave fsync to the next checkpoint (WAL keeps them safe from a process kill);
// pause, quit and Save sync fully.
enum class Durability { Frame, Full };

class PrefsDatabase {
 public:
  PrefsDatabase() = default;
  ~PrefsDatabase() { Close(); }
  // The journal hook holds this object's address.
  PrefsDatabase(const PrefsDatabase&) = delete;
  PrefsDatabase& operator=(const PrefsDatabase&) = delete;

  using RowVisitor = std::function<void(std::string key, PrefsValue value)>;
  using BadRowVisitor = std::function<void(std::string_view key, std::string_view why)>;

  StoreOpenStatus Open(const std::filesystem::path& file);
  // A store that lives only as long as this object (nothing reaches the disk).
  bool OpenInMemory();
  bool IsOpen() const { return db_ != nullptr; }
  void Close();

  // Calls `onRow` for every readable row and `onBad` for each row that cannot be read as a
  // preference; false when the table itself cannot be read.
  bool ReadAll(const RowVisitor& onRow, const BadRowVisitor& onBad);

  bool Begin(Durability durability);
  // Writes a row, creating it when missing.
  bool Upsert(std::string_view key, const PrefsValue& value);
  // Rewrites a row the file is known to hold (cheaper than Upsert); creates it if another
  // process removed it meanwhile.
  bool Update(std::string_view key, const PrefsValue& value);
  bool Remove(std::string_view key);
  bool RemoveAll();
  bool Commit();
  void Rollback();
  // Copies the journal into the file and syncs both to disk.
  bool Checkpoint();

  const std::string& LastError() const { return error_; }
  // Background checkpoints finished (on-disk stores only).
  int BackgroundCheckpoints() const { return checkpointer_ ? checkpointer_->Completed() : 0; }

  // The journal size, in pages, at which a background checkpoint is asked for, and the size at
  // which the main thread checkpoints itself because the background cannot keep up (a
  // headless run writing every frame with no pause between frames).
  static constexpr int kCheckpointPages = 256;
  static constexpr int kForcedCheckpointPages = 1000;

 private:
  StoreOpenStatus Fail(StoreOpenStatus status, std::string_view step);
  StoreOpenStatus Classify(int rc) const;
  StoreOpenStatus Configure(bool onDisk);
  StoreOpenStatus CheckShape();
  int Prepare();
  bool Step(sqlite3_stmt* statement, std::string_view what);
  bool Write(sqlite3_stmt* statement, std::string_view key, const PrefsValue& value);
  void SetSync(Durability durability);

  static int OnWalCommit(void* self, sqlite3* db, const char* name, int pages);
  void KeepJournalSmall();

  sqlite::Connection db_;
  std::unique_ptr<WalCheckpointer> checkpointer_;
  sqlite::Statement select_, upsert_, update_, remove_, removeAll_, begin_, commit_, rollback_;
  Durability durability_ = Durability::Frame;
  int walPages_ = 0;  // journal size after the last commit
  std::string error_;
};

}  // namespace engine
