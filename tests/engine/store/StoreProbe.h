#pragma once
// Looks into a store file from outside, through its own SQLite connection, the way a second
// process would: what is committed, and whether the file passes SQLite's integrity check.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/store/Sqlite.h"

namespace engine::testing {

class StoreProbe {
 public:
  explicit StoreProbe(const std::filesystem::path& file);

  bool Opened() const { return db_ != nullptr; }
  // "ok" for a sound file; otherwise SQLite's findings (or the open error).
  std::string IntegrityCheck();
  // The committed value of `key` as text, or nullopt when no such row is committed.
  std::optional<std::string> Committed(const std::string& key);
  std::size_t RowCount();
  // Runs fixed SQL (test set-up such as planting rows); returns the SQLite result code.
  int Exec(const char* sql);
  sqlite3* db() { return db_.get(); }

 private:
  sqlite::Connection db_;
};

}  // namespace engine::testing
