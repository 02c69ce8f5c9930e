/*
 * Opens an existing store file read-write on a separate connection, so its queries see what other
 * connections have committed. The open has no create flag, so a missing file counts as a failure
 * and leaves the connection null. The integrity check then answers with a fixed text and the key
 * lookup with nullopt.
 */
#include "tests/engine/store/StoreProbe.h"

#include <sqlite3.h>

namespace engine::testing {

StoreProbe::StoreProbe(const std::filesystem::path& file) {
  sqlite3* raw = nullptr;
  if (sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    db_.reset(raw);
    sqlite3_busy_timeout(raw, 2000);
  } else {
    // SQLite usually hands back a handle even when the open fails, and it must still be closed;
    // closing null does nothing.
    sqlite3_close_v2(raw);
  }
}

std::string StoreProbe::IntegrityCheck() {
  if (!db_) return "cannot open";
  int rc = 0;
  std::string result = sqlite::QueryText(db_.get(), "PRAGMA integrity_check", rc);
  return rc == SQLITE_OK ? result : sqlite::ErrorText(db_.get());
}

std::optional<std::string> StoreProbe::Committed(const std::string& key) {
  if (!db_) return std::nullopt;
  sqlite::Statement s = sqlite::Prepare(db_.get(), "SELECT value FROM prefs WHERE key = ?1");
  if (!s) return std::nullopt;
  sqlite3_bind_text(s.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (sqlite3_step(s.get()) != SQLITE_ROW) return std::nullopt;
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
  // A NULL value in a committed row reads as an empty string, which keeps it apart from nullopt.
  return std::string(text ? text : "");
}

std::size_t StoreProbe::RowCount() {
  int rc = 0;
  // The leading 0 keeps stoul from throwing on empty text: "" becomes "0", and "12" becomes "012",
  // still 12 in base ten.
  return static_cast<std::size_t>(
      std::stoul("0" + sqlite::QueryText(db_.get(), "SELECT count(*) FROM prefs", rc)));
}

int StoreProbe::Exec(const char* sql) {
  return sqlite::Exec(db_.get(), sql);
}

}  // namespace engine::testing
