// A store file that cannot be read is moved aside (never deleted) with a warning naming the
// moved file, and the game goes on with a fresh, valid store. A file that is merely out of
// reach (locked by another process) is left alone.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/store/Prefs.h"
#include "engine/store/StoreFiles.h"
#include "tests/engine/store/StoreProbe.h"
#include "tests/support/CaseName.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// 2024-01-02 03:04:05 UTC.
std::chrono::system_clock::time_point FixedTime() {
  return std::chrono::system_clock::from_time_t(1704164645);
}

class PrefsRecoveryTest : public ::testing::Test {
 protected:
  fs::path File() const { return folder / Prefs::kFileName; }
  PrefsSettings Settings() const {
    return PrefsSettings{.dataDir = folder.path(), .clock = FixedTime};
  }
  fs::path MovedName() const { return File().string() + ".corrupt-20240102T030405Z"; }

  // A real store with enough rows to fill several pages.
  void WriteValidStore(int keys) {
    Prefs prefs(Settings());
    for (int i = 0; i < keys; ++i) {
      prefs.SetString("key" + std::to_string(i), std::string(100, static_cast<char>('a' + i % 26)));
    }
  }

  // Opens over the damaged file and checks the whole recovery contract.
  void ExpectMovedAsideAndFresh(const std::string& damagedBytes) {
    LogCapture log;
    {
      Prefs prefs(Settings());
      EXPECT_EQ(prefs.File(), File());
      EXPECT_FALSE(prefs.HasKey("key1"));
      prefs.SetInt("after", 1);
    }
    ASSERT_TRUE(fs::exists(MovedName()));
    EXPECT_TRUE(ReadBytes(MovedName()) == damagedBytes) << "the damaged file is kept as it was";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "moved it to " + MovedName().string()));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, File().string()));

    testing::StoreProbe probe(File());
    EXPECT_EQ(probe.IntegrityCheck(), "ok");
    EXPECT_EQ(probe.Committed("after"), "1");
    EXPECT_EQ(Prefs(Settings()).GetInt("after"), 1);
  }

  testing::TempFolder folder;
};

TEST_F(PrefsRecoveryTest, GarbageFileIsMovedAside) {
  std::string garbage;
  for (int i = 0; i < 300; ++i) {
    garbage += "this is not a database ";
  }
  WriteBytes(File(), garbage);
  ExpectMovedAsideAndFresh(garbage);
}

TEST_F(PrefsRecoveryTest, TruncatedHeaderIsMovedAside) {
  WriteValidStore(10);
  std::string bytes = ReadBytes(File()).substr(0, 50);
  WriteBytes(File(), bytes);
  ExpectMovedAsideAndFresh(bytes);
}

TEST_F(PrefsRecoveryTest, DamagedTablePageFailsTheQuickCheckAndIsMovedAside) {
  WriteValidStore(400);
  std::string bytes = ReadBytes(File());
  ASSERT_GT(bytes.size(), 3 * 4096u);
  for (std::size_t i = 4096 + 8; i < 3 * std::size_t{4096}; ++i) {
    bytes[i] = static_cast<char>(0xA5);
  }
  WriteBytes(File(), bytes);
  ExpectMovedAsideAndFresh(bytes);
}

// Another program's database (or one of ours in a shape we do not know) is moved aside untouched.
class PrefsForeignDatabaseTest : public PrefsRecoveryTest,
                                 public ::testing::WithParamInterface<const char*> {};

TEST_P(PrefsForeignDatabaseTest, IsMovedAsideUntouched) {
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &raw), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(raw, GetParam(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(raw);
  ExpectMovedAsideAndFresh(ReadBytes(File()));
}

INSTANTIATE_TEST_SUITE_P(Schemas, PrefsForeignDatabaseTest,
                         ::testing::Values("CREATE TABLE prefs (name TEXT, data BLOB)",
                                           "CREATE TABLE scores (player TEXT, points INTEGER)",
                                           "CREATE TABLE prefs (key TEXT PRIMARY KEY, kind, value);"
                                           "CREATE INDEX extra ON prefs (value)"),
                         engine::testing::ParamText());

TEST_F(PrefsRecoveryTest, JournalTravelsWithTheMovedFileSoItIsNeverReplayedIntoTheFreshOne) {
  WriteBytes(File(), "main");
  WriteBytes(File().string() + "-wal", "journal");
  WriteBytes(File().string() + "-shm", "index");
  std::string why;
  fs::path moved = MoveAside(File(), FixedTime(), why);
  EXPECT_EQ(moved, MovedName()) << why;
  EXPECT_EQ(ReadBytes(MovedName()), "main");
  EXPECT_EQ(ReadBytes(MovedName().string() + "-wal"), "journal");
  EXPECT_FALSE(fs::exists(File()));
  EXPECT_FALSE(fs::exists(File().string() + "-wal"));
  EXPECT_FALSE(fs::exists(File().string() + "-shm"));
}

TEST_F(PrefsRecoveryTest, SecondDamageInTheSameSecondGetsItsOwnName) {
  WriteBytes(File(), "garbage one");
  { Prefs prefs(Settings()); }
  WriteBytes(File(), "garbage two");
  { Prefs prefs(Settings()); }
  EXPECT_EQ(ReadBytes(MovedName()), "garbage one");
  EXPECT_EQ(ReadBytes(MovedName().string() + "-2"), "garbage two");
}

TEST_F(PrefsRecoveryTest, LockedStoreIsLeftAloneAndTheRunKeepsSettingsInMemory) {
  { Prefs(Settings()).SetInt("progress", 7); }
  std::string before = ReadBytes(File());
  testing::StoreProbe holder(File());
  ASSERT_EQ(holder.Exec("PRAGMA locking_mode=EXCLUSIVE"), SQLITE_OK);
  ASSERT_EQ(holder.Exec("BEGIN EXCLUSIVE"), SQLITE_OK);

  LogCapture log;
  Prefs prefs(Settings());
  EXPECT_TRUE(prefs.File().empty());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "kept in memory only"));
  prefs.SetInt("progress", 8);
  prefs.FrameEnd();
  EXPECT_EQ(prefs.GetInt("progress"), 8);
  EXPECT_FALSE(fs::exists(MovedName()));

  ASSERT_EQ(holder.Exec("COMMIT"), SQLITE_OK);
  EXPECT_EQ(holder.Committed("progress"), "7");
}

TEST(PrefsFolderTest, MissingDataFolderIsCreated) {
  testing::TempFolder folder;
  fs::path nested = folder / "a" / "b" / "data";
  { Prefs(PrefsSettings{nested}).SetInt("x", 1); }
  EXPECT_TRUE(fs::exists(nested / Prefs::kFileName));
  EXPECT_EQ(Prefs(PrefsSettings{nested}).GetInt("x"), 1);
}

TEST(PrefsFolderTest, UncreatableDataFolderKeepsTheRunGoingInMemory) {
  testing::TempFolder folder;
  WriteBytes(folder / "occupied", "a file where the folder should be");
  LogCapture log;
  Prefs prefs(PrefsSettings{folder / "occupied"});
  EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot create the data folder"));
  prefs.SetInt("x", 2);
  prefs.FrameEnd();
  EXPECT_EQ(prefs.GetInt("x"), 2);
  EXPECT_EQ(ReadBytes(folder / "occupied"), "a file where the folder should be");
}

}  // namespace
}  // namespace engine
