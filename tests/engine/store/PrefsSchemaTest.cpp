// The store's format version: stores from before versions open with no loss, migrations run at
// open all together or not at all, and a store from a newer build is never touched.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/store/Prefs.h"
#include "engine/store/PrefsSchema.h"
#include "tests/engine/store/StoreProbe.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::WriteBytes;

// Reads the version over a separate connection, so the answer comes from the file. SQLite gives 0
// for a file in which user_version was never set. The value arrives as text, and std::stoi throws
// if that is not a number.
int Version(const fs::path& file) {
  testing::StoreProbe probe(file);
  int rc = 0;
  return std::stoi(sqlite::QueryText(probe.db(), "PRAGMA user_version", rc));
}

// Writes a file with SQL of our choosing, as an older or newer build would have left it.
void WriteStore(const fs::path& file, const char* sql) {
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, &error), SQLITE_OK) << error;
  // SQLite allocates the message, so it must be released with sqlite3_free. When there was no
  // error the pointer is null and the call does nothing.
  sqlite3_free(error);
  sqlite3_close(raw);
}

// The table exactly as builds before format versions created it.
constexpr const char* kUnversionedStore =
    "PRAGMA journal_mode=WAL;"
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
    "WITHOUT ROWID;"
    "INSERT INTO prefs VALUES ('cash', 0, 250), ('volume', 1, 0.5), ('name', 2, 'orchard');";

class PrefsSchemaTest : public ::testing::Test {
 protected:
  fs::path File() const { return folder / Prefs::kFileName; }
  // By default the store gets the built-in steps; tests of later formats pass a longer chain. The
  // span only views the steps, so the array behind it must live as long as the settings are in
  // use.
  PrefsSettings Settings(std::span<const PrefsMigration> migrations = BuiltInMigrations()) const {
    return PrefsSettings{.dataDir = folder.path(), .migrations = migrations};
  }
  testing::TempFolder folder;
};

TEST_F(PrefsSchemaTest, AFreshStoreStartsAtTheCurrentVersion) {
  { Prefs(Settings()).SetInt("cash", 1); }
  EXPECT_EQ(Version(File()), TargetVersion(BuiltInMigrations()));
  // The number is pinned on purpose: a new built-in step fails here first, and other tests in this
  // file that count on version 1 need a look as well.
  EXPECT_EQ(TargetVersion(BuiltInMigrations()), 1);
}

TEST_F(PrefsSchemaTest, AStoreFromBeforeVersionsOpensWithNoLossAndBecomesVersionOne) {
  WriteStore(File(), kUnversionedStore);
  // The SQL never sets user_version, so 0 is what marks a store from before versions.
  ASSERT_EQ(Version(File()), 0);
  LogCapture log;
  {
    Prefs prefs(Settings());
    EXPECT_EQ(prefs.File(), File());
    // The rows were inserted with kinds 0, 1 and 2, which must read back as int, float and string.
    // 0.5 is exact in binary, so the float can be compared directly.
    EXPECT_EQ(prefs.GetInt("cash"), 250);
    EXPECT_EQ(prefs.GetFloat("volume"), 0.5f);
    EXPECT_EQ(prefs.GetString("name"), "orchard");
  }
  EXPECT_EQ(Version(File()), 1);
  // Bringing the store to version 1 neither added nor dropped a row.
  EXPECT_EQ(testing::StoreProbe(File()).RowCount(), 3u);
  EXPECT_FALSE(log.Contains(LogLevel::Warning, "")) << "nothing to warn about";
  EXPECT_FALSE(log.Contains(LogLevel::Error, ""));
}

// Later formats: 1 -> 2 doubles the balance, 2 -> 3 records that it ran.
int DoubleCash(sqlite3* db, std::string& error) {
  // Doubling is deliberately not repeatable: a second run would turn 5 into 20 instead of 10, so
  // the tests notice a step that runs twice.
  int rc = sqlite3_exec(db, "UPDATE prefs SET value = value * 2 WHERE key = 'cash'", nullptr,
                        nullptr, nullptr);
  if (rc != SQLITE_OK) error = sqlite3_errmsg(db);
  return rc;
}
// Like the other steps, this returns the SQLite code and fills error on failure. The key is
// unique, so running the step again on the same store would fail on the duplicate row.
int MarkMigrated(sqlite3* db, std::string& error) {
  int rc =
      sqlite3_exec(db, "INSERT INTO prefs VALUES ('migrated', 0, 1)", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) error = sqlite3_errmsg(db);
  return rc;
}
// The table does not exist, so the statement always fails. The message has to be copied from the
// connection here, because the log is expected to quote it.
int Fails(sqlite3* db, std::string& error) {
  int rc = sqlite3_exec(db, "UPDATE no_such_table SET x = 1", nullptr, nullptr, nullptr);
  error = sqlite3_errmsg(db);
  return rc;
}

// The number in a step is the version it starts from, and the step leads to the next one. Together
// with the built-in step the chain runs 0 to 1, 1 to 2 and 2 to 3.
const PrefsMigration kToThree[] = {
    BuiltInMigrations()[0],
    {1, "double the balance", DoubleCash},
    {2, "mark the store", MarkMigrated},
};

TEST_F(PrefsSchemaTest, MigrationsRunOnceInOrderAtOpen) {
  { Prefs(Settings()).SetInt("cash", 5); }
  LogCapture log;
  {
    // The store is already at version 1, so the built-in step is skipped and two steps run: cash
    // goes from 5 to 10, then the marker row is added.
    Prefs prefs(Settings(kToThree));
    EXPECT_EQ(prefs.GetInt("cash"), 10) << "the mirror is loaded after the migration";
    EXPECT_EQ(prefs.GetInt("migrated"), 1);
  }
  EXPECT_EQ(Version(File()), 3);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "from store format 1 to 3"));
  EXPECT_EQ(Prefs(Settings(kToThree)).GetInt("cash"), 10)
      << "a migrated store is not migrated again";
}

TEST_F(PrefsSchemaTest, AnUnversionedStoreTakesEveryStepFromTheFirst) {
  WriteStore(File(), kUnversionedStore);
  // The file starts at version 0, so all three steps run and 250 becomes 500.
  EXPECT_EQ(Prefs(Settings(kToThree)).GetInt("cash"), 500);
  EXPECT_EQ(Version(File()), 3);
}

// One faulty chain and the text its failure must log. The vector owns the steps, and the settings
// only view them; the parameter outlives the Prefs object in the test.
struct BrokenChain {
  const char* name;
  std::vector<PrefsMigration> steps;
  const char* said;
};

class PrefsBrokenMigrationTest : public PrefsSchemaTest,
                                 public ::testing::WithParamInterface<BrokenChain> {};

// A step that fails undoes the steps before it: the file keeps its version and values, and this
// run keeps its settings in memory rather than use a half-migrated store.
TEST_P(PrefsBrokenMigrationTest, LeavesTheFileAsItWas) {
  { Prefs(Settings()).SetInt("cash", 5); }
  LogCapture log;
  {
    Prefs prefs(Settings(GetParam().steps));
    EXPECT_TRUE(prefs.File().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, GetParam().said));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "the file is left as it is"));
    prefs.SetInt("cash", 6);
    prefs.FrameEnd();
  }
  // SQLite keeps user_version in the database header and rolls it back with the transaction, so
  // the number returns to 1 together with the rows.
  EXPECT_EQ(Version(File()), 1);
  // In the stepFails case the balance had already become 10 inside the transaction. The 5 shows
  // that this was undone, and the 6 set afterwards stayed in memory.
  EXPECT_EQ(testing::StoreProbe(File()).Committed("cash"), "5");
  EXPECT_FALSE(testing::StoreProbe(File()).Committed("migrated"));
  // With the built-in chain the same file opens normally again, so the failed attempt left no
  // lasting mark.
  EXPECT_EQ(Prefs(Settings()).GetInt("cash"), 5);
}

// In the first chain the steps from 1 and 2 succeed and the one from 3 fails. In the second
// nothing starts from version 2, so the step from 3 must not be used in its place.
INSTANTIATE_TEST_SUITE_P(
    Chains, PrefsBrokenMigrationTest,
    ::testing::Values(BrokenChain{"stepFails",
                                  {BuiltInMigrations()[0],
                                   {1, "double the balance", DoubleCash},
                                   {2, "mark the store", MarkMigrated},
                                   {3, "a broken step", Fails}},
                                  "migration from version 3 (a broken step) failed: no such table"},
                      BrokenChain{"stepMissing",
                                  {BuiltInMigrations()[0],
                                   {1, "double the balance", DoubleCash},
                                   {3, "mark the store", MarkMigrated}},
                                  "no step from version 2"}),
    [](const auto& info) { return std::string(info.param.name); });

struct NewerStore {
  const char* name;
  const char* sql;
};

class PrefsNewerStoreTest : public PrefsSchemaTest,
                            public ::testing::WithParamInterface<NewerStore> {};

// A newer build's store may hold what this one cannot read or would break; it is neither
// written nor moved aside, and the run keeps its settings in memory.
TEST_P(PrefsNewerStoreTest, IsLeftUntouched) {
  WriteStore(File(), GetParam().sql);
  // Taken before Prefs opens the file, so even a small header change, such as another journal
  // mode, would show in the comparison below.
  const std::string before = ReadBytes(File());
  LogCapture log;
  {
    Prefs prefs(Settings());
    EXPECT_TRUE(prefs.File().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "newer version of the game (store format 7"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "kept in memory only"));
    prefs.SetInt("cash", 1);
    prefs.Quit();
  }
  EXPECT_TRUE(ReadBytes(File()) == before);
  // The clock is not fixed in this fixture, so the name of a moved file cannot be predicted; the
  // whole folder is searched instead.
  for (const auto& entry : fs::directory_iterator(folder.path())) {
    EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos);
  }
  // The probe opens the database itself, so it comes after the byte comparison and cannot disturb
  // it.
  EXPECT_EQ(Version(File()), 7);
}

// The first store has the table this build knows, so the version number alone gives it away. The
// second has an unknown shape and would pass for a foreign database, so the version must be judged
// before the shape; otherwise it would be moved aside.
INSTANTIATE_TEST_SUITE_P(
    Stores, PrefsNewerStoreTest,
    ::testing::Values(
        NewerStore{"sameTable",
                   "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                   "value) WITHOUT ROWID; INSERT INTO prefs VALUES ('cash', 0, 9);"
                   "PRAGMA user_version = 7;"},
        NewerStore{"tablesOfItsOwn",
                   "CREATE TABLE prefs (key TEXT PRIMARY KEY, kind, value, changed INTEGER);"
                   "CREATE TABLE history (at INTEGER, key TEXT); PRAGMA user_version = 7;"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
