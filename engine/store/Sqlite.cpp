/*
 * Wraps the SQLite C calls so that handles free themselves and failures come back as result codes
 * or null. QueryText builds on Prepare, and its statement is finalized on each return path.
 */
#include "engine/store/Sqlite.h"

#include <sqlite3.h>

namespace engine::sqlite {

void ConnectionCloser::operator()(sqlite3* db) const {
  // The v2 close tolerates statements that are still open: the connection lingers until the last
  // one is finalized.
  sqlite3_close_v2(db);
}
void StatementFinalizer::operator()(sqlite3_stmt* statement) const {
  sqlite3_finalize(statement);
}

std::string ErrorText(sqlite3* db) {
  if (db == nullptr) return "out of memory";
  return std::string(sqlite3_errmsg(db)) + " (code " +
         std::to_string(sqlite3_extended_errcode(db)) + ")";
}

Statement Prepare(sqlite3* db, std::string_view sql) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()),
                              SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  Statement statement(raw);
  if (rc != SQLITE_OK) statement.reset();
  return statement;
}

int Exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

std::string QueryText(sqlite3* db, const char* sql, int& rc) {
  Statement statement = Prepare(db, sql);
  if (!statement) {
    rc = sqlite3_errcode(db);
    return {};
  }
  rc = sqlite3_step(statement.get());
  std::string text;
  if (rc == SQLITE_ROW) {
    // A NULL column yields a null pointer and leaves the text empty. The copy is needed because
    // finalizing the statement frees SQLite's buffer.
    if (const unsigned char* value = sqlite3_column_text(statement.get(), 0)) {
      text = reinterpret_cast<const char*>(value);
    }
    rc = SQLITE_OK;
  } else if (rc == SQLITE_DONE) {
    rc = SQLITE_OK;
  }
  return text;
}

}  // namespace engine::sqlite
