// When writes reach the file: at frame end in one transaction, at pause and quit, and never
// lost when a commit fails.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <memory>

#include "engine/core/Log.h"
#include "engine/store/Prefs.h"
#include "tests/engine/store/StoreProbe.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

class PrefsCommitTest : public ::testing::Test {
 protected:
  void SetUp() override { prefs = std::make_unique<Prefs>(PrefsSettings{folder.path()}); }
  std::filesystem::path File() const { return folder / Prefs::kFileName; }

  testing::TempFolder folder;
  std::unique_ptr<Prefs> prefs;
};

TEST_F(PrefsCommitTest, WritesReachTheFileOnlyAtFrameEnd) {
  testing::StoreProbe probe(File());
  prefs->SetInt("cash", 10);
  prefs->SetString("name", "orchard");
  EXPECT_FALSE(probe.Committed("cash"));

  prefs->FrameEnd();
  EXPECT_EQ(probe.Committed("cash"), "10");
  EXPECT_EQ(probe.Committed("name"), "orchard");
  EXPECT_FALSE(prefs->HasPendingWrites());
}

TEST_F(PrefsCommitTest, PauseAndQuitCommitAndLeaveTheJournalEmpty) {
  std::filesystem::path wal = File().string() + "-wal";
  prefs->SetInt("a", 1);
  prefs->ApplicationPause(true);
  EXPECT_FALSE(prefs->HasPendingWrites());
  EXPECT_EQ(testing::StoreProbe(File()).Committed("a"), "1") << "committed before pause returns";
  prefs->DrainCheckpoints();
  EXPECT_EQ(std::filesystem::file_size(wal), 0u) << "checkpointed into the main file";
  EXPECT_EQ(prefs->Stats().checkpoints.truncates, 1) << "by the checkpoint thread";

  prefs->SetInt("b", 2);
  prefs->Quit();
  EXPECT_EQ(testing::StoreProbe(File()).Committed("b"), "2");
}

TEST_F(PrefsCommitTest, ResumeCommitsNothingByItself) {
  prefs->SetInt("a", 1);
  prefs->ApplicationPause(false);
  EXPECT_TRUE(prefs->HasPendingWrites());
}

TEST(PrefsCommitIntervalTest, CommitsEveryNthFrameAndAlwaysAtPause) {
  testing::TempFolder folder;
  Prefs prefs(PrefsSettings{.dataDir = folder.path(), .framesPerCommit = 3});
  testing::StoreProbe probe(folder / Prefs::kFileName);
  prefs.SetInt("a", 1);
  prefs.FrameEnd();
  prefs.FrameEnd();
  EXPECT_FALSE(probe.Committed("a"));
  prefs.FrameEnd();
  EXPECT_EQ(probe.Committed("a"), "1");
  prefs.SetInt("a", 2);
  prefs.ApplicationPause(true);
  EXPECT_EQ(probe.Committed("a"), "2");
}

TEST_F(PrefsCommitTest, DestructionCommitsWhatIsPending) {
  prefs->SetInt("late", 9);
  prefs.reset();
  EXPECT_EQ(testing::StoreProbe(File()).Committed("late"), "9");
}

TEST_F(PrefsCommitTest, SaveCommitsAtOnce) {
  prefs->SetInt("a", 4);
  prefs->Save();
  EXPECT_EQ(testing::StoreProbe(File()).Committed("a"), "4");
}

TEST_F(PrefsCommitTest, FailedCommitKeepsTheChangesAndRetriesNextFrame) {
  LogCapture log;
  prefs->SetInt("kept", 1);
  prefs->FrameEnd();

  testing::StoreProbe blocker(File());
  ASSERT_EQ(blocker.Exec("BEGIN IMMEDIATE"), SQLITE_OK);  // another writer holds the lock
  prefs->SetInt("kept", 2);
  prefs->DeleteKey("kept");
  prefs->SetInt("new", 3);
  prefs->FrameEnd();
  prefs->FrameEnd();
  EXPECT_TRUE(prefs->HasPendingWrites());
  EXPECT_EQ(prefs->GetInt("new"), 3);
  EXPECT_EQ(log.Count("could not save"), 1u) << "one error per failing stretch, not per frame";

  ASSERT_EQ(blocker.Exec("ROLLBACK"), SQLITE_OK);
  prefs->FrameEnd();
  EXPECT_FALSE(prefs->HasPendingWrites());
  EXPECT_TRUE(log.Contains("saving works again"));
  EXPECT_EQ(blocker.Committed("new"), "3");
  EXPECT_FALSE(blocker.Committed("kept"));
}

TEST_F(PrefsCommitTest, RewritingTheSameValueCommitsNothing) {
  prefs->SetInt("a", 1);
  prefs->SetString("s", "x");
  prefs->FrameEnd();
  prefs->SetInt("a", 1);
  prefs->SetString("s", "x");
  EXPECT_FALSE(prefs->HasPendingWrites());
}

TEST_F(PrefsCommitTest, ValueSetInOneRunIsReadInTheNext) {
  prefs->SetInt("Tutorial", 12);
  prefs->Quit();
  prefs.reset();
  Prefs next(PrefsSettings{folder.path()});
  EXPECT_EQ(next.GetInt("Tutorial"), 12);
}

// The journal is copied back into the file by a background checkpoint once it grows, and stays
// bounded even when frames write without pause: the checkpoint thread then restarts it, and
// frames skip their commit (never wait) while the journal is at its cap and that is to come.
TEST_F(PrefsCommitTest, JournalIsCheckpointedInTheBackgroundAndStaysBounded) {
  LogCapture log;
  const std::string big(3000, 'j');
  const std::filesystem::path wal = File().string() + "-wal";
  std::uintmax_t largest = 0;
  for (int frame = 0; frame < 1500; ++frame) {
    for (int k = 0; k < 4; ++k) {
      prefs->SetString("k" + std::to_string(k), big + std::to_string(frame));
    }
    prefs->FrameEnd();
    largest = std::max(largest, std::filesystem::file_size(wal));
  }
  prefs->DrainCheckpoints();
  prefs->FrameEnd();  // whatever the last frames held back
  EXPECT_FALSE(prefs->HasPendingWrites());
  PrefsStats stats = prefs->Stats();
  EXPECT_GT(stats.checkpoints.rounds, 0);
  EXPECT_GT(stats.checkpoints.restarts, 0) << "the journal was made to start over";
  EXPECT_EQ(stats.frameLockWaits, 0);
  EXPECT_EQ(log.Count("could not save"), 0u) << "waiting for our own checkpoint is no failure";
  const std::uintmax_t page = 4096;
  EXPECT_LT(largest, (PrefsDatabase::kJournalCapPages + 64) * (page + 24))
      << "about 6,000 pages were written; the journal must not hold them all";
  EXPECT_EQ(testing::StoreProbe(File()).Committed("k3"), big + "1499");
}

// Rows that another tool (or an older build) left in a shape we cannot read: each is named
// in a warning, skipped, and left in the file until the game overwrites or deletes it.
TEST(PrefsBadRowsTest, UnreadableRowsAreSkippedWithAWarningAndTheRestLoads) {
  testing::TempFolder folder;
  std::filesystem::path file = folder / Prefs::kFileName;
  { Prefs(PrefsSettings{folder.path()}).SetInt("good", 1); }
  {
    testing::StoreProbe probe(file);
    ASSERT_EQ(probe.Exec("INSERT INTO prefs VALUES ('kindless', 7, 1), "
                         "('wide', 0, 9999999999), ('textInt', 0, 'x'), "
                         "('blobString', 2, x'00ff'), ('nullFloat', 1, NULL)"),
              SQLITE_OK);
  }
  LogCapture log;
  Prefs prefs(PrefsSettings{folder.path()});
  EXPECT_EQ(prefs.GetInt("good"), 1);
  for (const char* key : {"kindless", "wide", "textInt", "blobString", "nullFloat"}) {
    EXPECT_FALSE(prefs.HasKey(key)) << key;
    EXPECT_TRUE(log.Contains(LogLevel::Warning, std::string("\"") + key + "\"")) << key;
  }
  EXPECT_TRUE(log.Contains("out of range"));

  prefs.SetInt("wide", 5);  // overwriting repairs the row
  prefs.DeleteKey("kindless");
  prefs.FrameEnd();
  testing::StoreProbe probe(file);
  EXPECT_EQ(probe.Committed("wide"), "5");
  EXPECT_FALSE(probe.Committed("kindless"));
  EXPECT_EQ(probe.Committed("textInt"), "x") << "rows the game did not touch stay as they were";
}

}  // namespace
}  // namespace engine
