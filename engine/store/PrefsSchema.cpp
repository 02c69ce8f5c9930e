#include "engine/store/PrefsSchema.h"

#include <sqlite3.h>

#include <charconv>

#include "engine/store/Sqlite.h"

namespace engine {
namespace {

// Version 1: the key/value table. A store written before versions were recorded already holds
// it, so for such a file this step only records the version.
int CreateKeyValueTable(sqlite3* db, std::string& error) {
  int rc = sqlite::Exec(db,
                        "CREATE TABLE IF NOT EXISTS prefs ("
                        "key TEXT PRIMARY KEY NOT NULL, "
                        "kind INTEGER NOT NULL, "
                        "value) WITHOUT ROWID");
  if (rc != SQLITE_OK) error = sqlite::ErrorText(db);
  return rc;
}

constexpr PrefsMigration kMigrations[] = {
    {0, "create the key/value table", CreateKeyValueTable},
};

}  // namespace

std::span<const PrefsMigration> BuiltInMigrations() {
  return kMigrations;
}

int TargetVersion(std::span<const PrefsMigration> migrations) {
  return static_cast<int>(migrations.size());
}

int ReadVersion(sqlite3* db, std::string& error) {
  int rc = SQLITE_OK;
  std::string text = sqlite::QueryText(db, "PRAGMA user_version", rc);
  if (rc != SQLITE_OK) {
    error = "version: " + sqlite::ErrorText(db);
    return -1;
  }
  // SQLite keeps a signed 32-bit number there; a negative one is no version of ours.
  int version = 0;
  if (text.empty()) return version;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), version);
  if (ec != std::errc() || end != text.data() + text.size() || version < 0) {
    error = "the file's format version " + text + " is not valid";
    return -1;
  }
  return version;
}

int Migrate(sqlite3* db, int version, std::span<const PrefsMigration> migrations,
            std::string& error) {
  int target = TargetVersion(migrations);
  int rc = sqlite::Exec(db, "BEGIN IMMEDIATE");
  if (rc != SQLITE_OK) {
    error = "migration: " + sqlite::ErrorText(db);
    return rc;
  }
  for (int step = version; step < target; ++step) {
    const PrefsMigration& m = migrations[static_cast<std::size_t>(step)];
    std::string why;
    if (m.from != step) {
      why = "no step from version " + std::to_string(step);
      rc = SQLITE_INTERNAL;
    } else {
      rc = m.apply(db, why);
    }
    if (rc != SQLITE_OK) {
      sqlite::Exec(db, "ROLLBACK");
      error = "migration from version " + std::to_string(step) + " (" + std::string(m.what) +
              ") failed: " + why;
      return rc;
    }
  }
  // The one SQL text built at run time: a number of ours, never outside input.
  std::string setVersion = "PRAGMA user_version = " + std::to_string(target);
  rc = sqlite::Exec(db, setVersion.c_str());
  if (rc == SQLITE_OK) rc = sqlite::Exec(db, "COMMIT");
  if (rc != SQLITE_OK) {
    error = "migration: " + sqlite::ErrorText(db);
    sqlite::Exec(db, "ROLLBACK");
  }
  return rc;
}

}  // namespace engine
