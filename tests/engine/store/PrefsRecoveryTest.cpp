// A store file that cannot be read is moved aside (never deleted) with a warning naming the
// moved file, and the game goes on with a fresh, valid store. A file that is merely out of
// reach (locked by another process) is left alone.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/store/Prefs.h"
#include "engine/store/StoreFiles.h"
#include "tests/engine/store/StoreProbe.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ScopedUmask.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::WriteBytes;

// 2024-01-02 03:04:05 UTC.
std::chrono::system_clock::time_point FixedTime() {
  return std::chrono::system_clock::from_time_t(1704164645);
}

// The tests work on real files in a temporary folder and open Prefs as often as they need. Because
// the clock is fixed, the name of a moved file is known beforehand.
class PrefsRecoveryTest : public ::testing::Test {
 protected:
  fs::path File() const { return folder / Prefs::kFileName; }
  PrefsSettings Settings() const {
    return PrefsSettings{.dataDir = folder.path(), .clock = FixedTime};
  }
  // The suffix is FixedTime in compact UTC form: 2024-01-02 03:04:05 becomes 20240102T030405Z.
  // Prefs gets the same time through Settings, so the tests can ask for this exact path.
  fs::path MovedName() const { return File().string() + ".corrupt-20240102T030405Z"; }

  // A real store with enough rows to fill several pages.
  void WriteValidStore(int keys) {
    // There is no FrameEnd here: the rows reach the file when prefs is destroyed at the end of the
    // function. Callers can read or damage the file as soon as this returns.
    Prefs prefs(Settings());
    for (int i = 0; i < keys; ++i) {
      // The letter repeats after 26 keys, so key0 and key26 both hold "a" 100 times. With 400 keys
      // the values alone take 40,000 bytes, well over the three pages of 4096 bytes that the page
      // damage test needs.
      prefs.SetString("key" + std::to_string(i), std::string(100, static_cast<char>('a' + i % 26)));
    }
  }

  // Opens over the damaged file and checks the whole recovery contract.
  void ExpectMovedAsideAndFresh(const std::string& damagedBytes) {
    // The capture has to start before Prefs is built, since the file is moved, and the warning
    // written, while the store opens.
    LogCapture log;
    {
      // The inner scope ends the store before the checks below, so "after" has been written to the
      // file by the time the probe looks for it.
      Prefs prefs(Settings());
      EXPECT_EQ(prefs.File(), File());
      // WriteValidStore does store key1, so for the stores it made this shows that nothing was
      // carried over from the damaged file.
      EXPECT_FALSE(prefs.HasKey("key1"));
      prefs.SetInt("after", 1);
    }
    ASSERT_TRUE(fs::exists(MovedName()));
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing two whole binary files.
    EXPECT_TRUE(ReadBytes(MovedName()) == damagedBytes) << "the damaged file is kept as it was";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "moved it to " + MovedName().string()));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, File().string()));

    // The probe reads the file over its own connection, so it sees what was committed and not what
    // a Prefs object holds in memory.
    testing::StoreProbe probe(File());
    EXPECT_EQ(probe.IntegrityCheck(), "ok");
    EXPECT_EQ(probe.Committed("after"), "1");
    // One more open shows that the replacement is accepted as an ordinary store and is not moved
    // aside in turn.
    EXPECT_EQ(Prefs(Settings()).GetInt("after"), 1);
  }

  testing::TempFolder folder;
};

TEST_F(PrefsRecoveryTest, GarbageFileIsMovedAside) {
  std::string garbage;
  // 300 times 23 characters makes 6900 bytes, so the file is longer than a database header and is
  // rejected for its content, not for being short.
  for (int i = 0; i < 300; ++i) {
    garbage += "this is not a database ";
  }
  WriteBytes(File(), garbage);
  ExpectMovedAsideAndFresh(garbage);
}

TEST_F(PrefsRecoveryTest, TruncatedHeaderIsMovedAside) {
  WriteValidStore(10);
  // An SQLite header is 100 bytes long. Keeping 50 leaves the correct opening signature but cuts
  // the header in half.
  std::string bytes = ReadBytes(File()).substr(0, 50);
  WriteBytes(File(), bytes);
  ExpectMovedAsideAndFresh(bytes);
}

TEST_F(PrefsRecoveryTest, DamagedTablePageFailsTheQuickCheckAndIsMovedAside) {
  WriteValidStore(400);
  std::string bytes = ReadBytes(File());
  // The loop below writes up to index 12287, so the file must be longer than 12288 bytes. The
  // assertion stops the test before it could write past the end of the string.
  ASSERT_GT(bytes.size(), 3 * 4096u);
  // With pages of 4096 bytes this overwrites bytes 4104 to 12287: page 2 after its first 8 bytes,
  // and all of page 3. Page 1, with the header and the schema, stays whole, so the file still
  // looks like a database and the damage shows only when the table pages are checked.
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
  // The file is made through SQLite directly, because Prefs would create its own table.
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &raw), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(raw, GetParam(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(raw);
  // The bytes are taken after the raw connection is closed and before Prefs opens the file. The
  // moved file must equal them, so Prefs has to recognise a foreign schema before it writes
  // anything, even a change of journal mode, which alters the header.
  ExpectMovedAsideAndFresh(ReadBytes(File()));
}

// The names are matched to the schemas below by position through info.index. A schema added there
// needs a name at the same place here, or the lookup runs past the end of the array.
constexpr const char* kForeignNames[] = {"prefsOfAnotherShape", "anotherProgramsTable",
                                         "anIndexThatIsNotOurs"};

// The schemas are a prefs table with other columns, a database with no prefs table, and a prefs
// table with the expected column names but looser declarations and an extra index. The last one
// shows that matching column names are not enough.
INSTANTIATE_TEST_SUITE_P(Schemas, PrefsForeignDatabaseTest,
                         ::testing::Values("CREATE TABLE prefs (name TEXT, data BLOB)",
                                           "CREATE TABLE scores (player TEXT, points INTEGER)",
                                           "CREATE TABLE prefs (key TEXT PRIMARY KEY, kind, value);"
                                           "CREATE INDEX extra ON prefs (value)"),
                         [](const auto& info) { return std::string(kForeignNames[info.index]); });

// MoveAside is called directly, so the three files can hold plain words: it has to move them
// without reading them as a database.
TEST_F(PrefsRecoveryTest, JournalTravelsWithTheMovedFileSoItIsNeverReplayedIntoTheFreshOne) {
  WriteBytes(File(), "main");
  // SQLite finds a journal by adding "-wal" to the database name. One left behind would be taken
  // for the journal of the next store created at File().
  WriteBytes(File().string() + "-wal", "journal");
  WriteBytes(File().string() + "-shm", "index");
  std::string why;
  // The reason for a failure comes back in why, which the next check prints if the returned path
  // is not the expected one.
  fs::path moved = MoveAside(File(), FixedTime(), why);
  EXPECT_EQ(moved, MovedName()) << why;
  EXPECT_EQ(ReadBytes(MovedName()), "main");
  // The suffix goes after the whole moved name, which is where SQLite looks for the journal if
  // someone opens the moved file to rescue data.
  EXPECT_EQ(ReadBytes(MovedName().string() + "-wal"), "journal");
  EXPECT_FALSE(fs::exists(File()));
  EXPECT_FALSE(fs::exists(File().string() + "-wal"));
  // The -shm file is an index that SQLite can rebuild from the journal, so it is enough that it is
  // gone from the old place.
  EXPECT_FALSE(fs::exists(File().string() + "-shm"));
}

TEST_F(PrefsRecoveryTest, SecondDamageInTheSameSecondGetsItsOwnName) {
  WriteBytes(File(), "garbage one");
  { Prefs prefs(Settings()); }
  // This overwrites the fresh store left by the first recovery. Both recoveries see the same
  // FixedTime, so the second would get the first one's name; it takes "-2" at the end instead, and
  // both damaged files survive.
  WriteBytes(File(), "garbage two");
  { Prefs prefs(Settings()); }
  EXPECT_EQ(ReadBytes(MovedName()), "garbage one");
  EXPECT_EQ(ReadBytes(MovedName().string() + "-2"), "garbage two");
}

TEST_F(PrefsRecoveryTest, LockedStoreIsLeftAloneAndTheRunKeepsSettingsInMemory) {
  { Prefs(Settings()).SetInt("progress", 7); }
  std::string before = ReadBytes(File());
  testing::StoreProbe holder(File());
  // In WAL mode BEGIN EXCLUSIVE alone still lets other connections read. Exclusive locking mode
  // shuts them out as well, so the Prefs below cannot even read the file.
  ASSERT_EQ(holder.Exec("PRAGMA locking_mode=EXCLUSIVE"), SQLITE_OK);
  ASSERT_EQ(holder.Exec("BEGIN EXCLUSIVE"), SQLITE_OK);

  LogCapture log;
  Prefs prefs(Settings());
  // An empty File() is how Prefs says that no file stands behind the settings.
  EXPECT_TRUE(prefs.File().empty());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "kept in memory only"));
  prefs.SetInt("progress", 8);
  prefs.FrameEnd();
  EXPECT_EQ(prefs.GetInt("progress"), 8);
  // The file is healthy and still holds the progress, so moving it aside would cost the player
  // that data.
  EXPECT_FALSE(fs::exists(MovedName()));

  ASSERT_EQ(holder.Exec("COMMIT"), SQLITE_OK);
  // The file still has the 7 stored before the lock. The 8 lived only in the memory of prefs.
  EXPECT_EQ(holder.Committed("progress"), "7");
}

TEST(PrefsFolderTest, MissingDataFolderIsCreated) {
  testing::TempFolder folder;
  // None of the three levels a, b and data exists yet, so the parents have to be created too.
  fs::path nested = folder / "a" / "b" / "data";
  { Prefs(PrefsSettings{nested}).SetInt("x", 1); }
  EXPECT_TRUE(fs::exists(nested / Prefs::kFileName));
  EXPECT_EQ(Prefs(PrefsSettings{nested}).GetInt("x"), 1);
}

TEST(PrefsFolderTest, UncreatableDataFolderKeepsTheRunGoingInMemory) {
  testing::TempFolder folder;
  // A regular file already has the folder's name, so the folder cannot be created. The last check
  // of the test shows that the file is not replaced to make room.
  WriteBytes(folder / "occupied", "a file where the folder should be");
  LogCapture log;
  Prefs prefs(PrefsSettings{folder / "occupied"});
  EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot create the data folder"));
  prefs.SetInt("x", 2);
  prefs.FrameEnd();
  EXPECT_EQ(prefs.GetInt("x"), 2);
  EXPECT_EQ(ReadBytes(folder / "occupied"), "a file where the folder should be");
}

// Gives the permission bits, with the set-id and sticky bits, and drops the file type. It uses
// lstat, so a link is reported itself and not its target. A path that cannot be examined gives 0,
// which fails a comparison with 0600 or 0700.
mode_t ModeOf(const fs::path& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// No home folder used to mean a guessable folder in the shared temporary folder.
TEST(PrefsFolderTest, WithoutAHomeTheSettingsStayInMemoryAndTheErrorSaysWhy) {
  const fs::path guessable = fs::temp_directory_path() / ".local" / "share" / "orchard-market";
  // Noted before Prefs runs, because the machine may already have this folder. In that case its
  // presence afterwards proves nothing and the last check is skipped.
  const bool existed = fs::exists(guessable);
  LogCapture log;
  // No data folder is given, and both sources for a home, the environment and the account, answer
  // with nothing.
  Prefs prefs(PrefsSettings{.env = [](std::string_view) { return std::optional<std::string>(); },
                            .accountHome = [] { return std::optional<std::string>(); }});
  EXPECT_TRUE(prefs.File().empty());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no usable home folder ($HOME is not set"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "kept in memory only"));
  prefs.SetInt("cash", 3);
  prefs.FrameEnd();
  EXPECT_EQ(prefs.GetInt("cash"), 3);
  if (!existed) EXPECT_FALSE(fs::exists(guessable));
}

// One way to spoil the data folder: make sets it up, and said is a piece of the error that must be
// logged for it. The name labels the test and also marks the case that needs root.
struct RefusedFolder {
  const char* name;
  void (*make)(const fs::path& data, const fs::path& elsewhere);
  const char* said;
};

class PrefsRefusedFolderTest : public ::testing::TestWithParam<RefusedFolder> {};

// Someone else's folder, or a link planted where ours should be: the store writes nothing there.
TEST_P(PrefsRefusedFolderTest, KeepsTheSettingsInMemoryAndWritesNothingThere) {
  if (std::string(GetParam().name) == "anotherUsersFolder" && geteuid() != 0) {
    GTEST_SKIP() << "needs root to give a folder to another user";
  }
  testing::TempFolder temp;
  // This folder starts empty, so anything found in it at the end was written through the link.
  fs::create_directory(temp / "elsewhere");
  GetParam().make(temp / "data", temp / "elsewhere");
  LogCapture log;
  {
    Prefs prefs(PrefsSettings{temp / "data"});
    EXPECT_TRUE(prefs.File().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "refused the data folder"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, GetParam().said));
    prefs.SetInt("cash", 1);
    // Quit is called as well as the destructor, so both ways of ending a run are covered before
    // the folders are inspected.
    prefs.Quit();
  }
  EXPECT_TRUE(fs::is_empty(temp / "elsewhere"));
  // The overload with an error code does not throw if the path cannot be examined.
  std::error_code ec;
  EXPECT_FALSE(fs::exists(temp / "data" / Prefs::kFileName, ec));
}

INSTANTIATE_TEST_SUITE_P(
    Folders, PrefsRefusedFolderTest,
    ::testing::Values(RefusedFolder{"symbolicLink",
                                    [](const fs::path& data, const fs::path& elsewhere) {
                                      // The link leads to a real folder, so a store that followed
                                      // it would have no trouble writing there.
                                      fs::create_directory_symlink(elsewhere, data);
                                    },
                                    "symbolic link"},
                      RefusedFolder{"anotherUsersFolder",
                                    [](const fs::path& data, const fs::path&) {
                                      fs::create_directory(data);
                                      ASSERT_EQ(chown(data.c_str(), 12345, 12345), 0);
                                    },
                                    "belongs to another user"}),
    [](const auto& info) { return std::string(info.param.name); });

// Under umask 000 the folder used to be made 0777 and the files 0666.
TEST(PrefsFolderTest, TheFolderAndTheStoreFilesArePrivateWhateverTheUmask) {
  testing::TempFolder temp;
  // A umask of 0 removes no bits, so the modes below are the ones the store sets itself and owe
  // nothing to the user's umask.
  testing::ScopedUmask mask(0);
  const fs::path data = temp / "data";
  {
    Prefs prefs(PrefsSettings{data});
    prefs.SetInt("cash", 1);
    prefs.FrameEnd();
    EXPECT_EQ(ModeOf(data), 0700u);
    EXPECT_EQ(ModeOf(data / Prefs::kFileName), 0600u);
    // These checks run while prefs is open, because SQLite normally deletes the -wal and -shm
    // files when the last connection closes.
    EXPECT_EQ(ModeOf(data / "prefs.sqlite3-wal"), 0600u);
    EXPECT_EQ(ModeOf(data / "prefs.sqlite3-shm"), 0600u);
  }
}

TEST(PrefsFolderTest, StoreFilesOthersCouldReadAreMadePrivate) {
  testing::TempFolder temp;
  { Prefs(PrefsSettings{temp.path()}).SetInt("cash", 1); }
  const fs::path file = temp / Prefs::kFileName;
  ASSERT_EQ(chmod(file.c_str(), 0666), 0);
  Prefs prefs(PrefsSettings{temp.path()});
  // The value is still there, so wide permissions are narrowed in place; the store is neither
  // refused nor replaced.
  EXPECT_EQ(prefs.GetInt("cash"), 1);
  EXPECT_EQ(ModeOf(file), 0600u);
}

TEST(PrefsFolderTest, AStoreFileThatIsALinkIsNotFollowed) {
  testing::TempFolder temp;
  fs::create_directory(temp / "data");
  WriteBytes(temp / "target", "someone else's file");
  // The target's text is not a database. If the link were followed, the store would look damaged
  // and be moved aside, so the link check has to come before the content is judged.
  fs::create_symlink(temp / "target", temp / "data" / Prefs::kFileName);
  LogCapture log;
  {
    Prefs prefs(PrefsSettings{temp / "data"});
    EXPECT_TRUE(prefs.File().empty());
    prefs.SetInt("cash", 1);
  }
  EXPECT_EQ(ReadBytes(temp / "target"), "someone else's file");
  EXPECT_TRUE(fs::is_symlink(temp / "data" / Prefs::kFileName)) << "not moved aside either";
}

}  // namespace
}  // namespace engine
