#pragma once
// RAII owners for SQLite connections and prepared statements, and the few calls the store
// makes. SQL texts are always fixed; keys and values are bound as parameters.
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine::sqlite {

struct ConnectionCloser {
  void operator()(sqlite3* db) const;
};
struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const;
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// The connection's last error as "message (code N)".
std::string ErrorText(sqlite3* db);

// Prepares a fixed SQL text for repeated use; null on failure (see ErrorText).
Statement Prepare(sqlite3* db, std::string_view sql);

// Runs a fixed SQL text that returns no rows of interest; returns the SQLite result code.
int Exec(sqlite3* db, const char* sql);

// Runs a fixed SQL text and returns the first column of its first row as text (empty when
// there is none); `rc` receives the result code.
std::string QueryText(sqlite3* db, const char* sql, int& rc);

}  // namespace engine::sqlite
