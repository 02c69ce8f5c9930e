#pragma once
// The store file's format version (SQLite's `PRAGMA user_version`) and the migrations that bring
// an older file up to date: step N turns a version-N file into version N+1. All steps needed run
// at open, in one transaction together with the new version number, so a file is either fully
// migrated or left exactly as it was.
#include <span>
#include <string>
#include <string_view>

struct sqlite3;

namespace engine {

struct PrefsMigration {
  int from;               // the version this step upgrades; the result is from + 1
  std::string_view what;  // for the log
  // Runs inside the open's transaction; returns the SQLite result code and fills `error`.
  int (*apply)(sqlite3* db, std::string& error);
};

// The formats this build knows, from version 0 (an empty file, or a store from before versions
// were recorded, which holds the same table as version 1).
std::span<const PrefsMigration> BuiltInMigrations();

// The version `migrations` lead to; the steps must run 0, 1, 2, ... without gaps.
int TargetVersion(std::span<const PrefsMigration> migrations);

// The file's version, or -1 with the reason in `error`.
int ReadVersion(sqlite3* db, std::string& error);

// Brings a file from `version` to TargetVersion(migrations) in one IMMEDIATE transaction; on
// failure rolls everything back and says which step failed and why. Returns the SQLite result
// code.
int Migrate(sqlite3* db, int version, std::span<const PrefsMigration> migrations,
            std::string& error);

}  // namespace engine
