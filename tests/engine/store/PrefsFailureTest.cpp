// A store that keeps failing: a value too large for the free space, a full disk, a file locked
// for the whole run. One key that cannot be written holds back no other, nothing is dropped,
// and the log says what is wrong when that changes and at exit, not every frame.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/Prefs.h"
#include "tests/engine/store/QuotaVfs.h"
#include "tests/engine/store/StoreProbe.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

constexpr std::int64_t kMiB = std::int64_t{1024} * 1024;

class PrefsFailureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // No waiting for locks at exit either: the locked-run case would otherwise wait for real.
    prefs = std::make_unique<Prefs>(
        PrefsSettings{.dataDir = folder.path(), .lockWait = std::chrono::milliseconds(0)});
    prefs->SetInt("cash", 1);
    prefs->Save();
    prefs->DrainCheckpoints();  // the journal is empty again: every later write must grow it
  }
  std::filesystem::path File() const { return folder / Prefs::kFileName; }
  std::optional<std::string> Committed(const std::string& key) {
    return testing::StoreProbe(File()).Committed(key);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      prefs->FrameEnd();
    }
  }

  testing::QuotaVfs disk;  // first: outlives every connection
  testing::TempFolder folder;
  LogCapture log;
  std::unique_ptr<Prefs> prefs;
};

TEST_F(PrefsFailureTest, OneValueTooLargeForTheFreeSpaceHoldsBackNoOtherKey) {
  disk.SetFreeBytes(kMiB);
  prefs->SetString("big", std::string(2 * kMiB, 'b'));
  prefs->SetInt("cash", 2);
  prefs->FrameEnd();
  EXPECT_EQ(Committed("cash"), "2")
      << "the balance is saved although the frame's transaction failed";
  EXPECT_FALSE(Committed("big"));
  EXPECT_EQ(prefs->FailingKeys(), 1u);
  EXPECT_EQ(prefs->GetString("big").size(), std::size_t(2 * kMiB)) << "still readable";
  EXPECT_TRUE(log.Contains(LogLevel::Error, "could not save \"big\""));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "full"));

  for (int n = 3; n < 3 + 2 * Prefs::kRetryFrames; ++n) {
    prefs->SetInt("cash", n);
    prefs->FrameEnd();
    ASSERT_EQ(Committed("cash"), std::to_string(n)) << "every frame's balance lands";
  }
  EXPECT_EQ(log.Count("could not save"), 1u) << "said once, not every frame or retry";

  // A second key that starts failing is news.
  prefs->SetString("huge", std::string(2 * kMiB, 'h'));
  prefs->FrameEnd();
  EXPECT_EQ(log.Count("could not save"), 2u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "could not save \"huge\""));

  disk.SetUnlimited();
  Frames(Prefs::kRetryFrames);
  EXPECT_EQ(Committed("big")->size(), std::size_t(2 * kMiB)) << "retried until it fits";
  EXPECT_EQ(Committed("huge")->size(), std::size_t(2 * kMiB));
  EXPECT_FALSE(prefs->HasPendingWrites());
  EXPECT_TRUE(log.Contains(LogLevel::Info, "saving works again"));
  EXPECT_GT(disk.RefusedWrites(), 0);
}

TEST_F(PrefsFailureTest, AFullDiskKeepsEveryChangeCostsTheFramesNothingAndRecovers) {
  disk.SetFreeBytes(0);
  for (int n = 2; n < 12; ++n) {
    prefs->SetInt("cash", n);
    prefs->SetInt("deposit", n);
    prefs->FrameEnd();
  }
  EXPECT_EQ(Committed("cash"), "1");
  EXPECT_EQ(prefs->PendingKeys(), 2u);
  EXPECT_EQ(prefs->FailingKeys(), 2u);
  EXPECT_EQ(log.Count("could not save 2 keys (\"cash\", \"deposit\")"), 1u);

  // Keys known to fail are retried on their own now and then, not every frame.
  int refused = disk.RefusedWrites();
  int commits = prefs->Stats().commits;
  Frames(Prefs::kRetryFrames - 12);
  EXPECT_EQ(disk.RefusedWrites(), refused) << "frames between retries touch nothing";
  Frames(2);
  EXPECT_GT(disk.RefusedWrites(), refused) << "the retry came";
  EXPECT_EQ(prefs->Stats().commits, commits);
  EXPECT_EQ(prefs->GetInt("cash"), 11);

  prefs->SetString("name", "orchard");
  prefs->FrameEnd();
  EXPECT_EQ(log.Count("could not save"), 2u) << "one more key failing is said once more";

  disk.SetUnlimited();
  Frames(Prefs::kRetryFrames);
  EXPECT_EQ(Committed("cash"), "11");
  EXPECT_EQ(Committed("deposit"), "11");
  EXPECT_EQ(Committed("name"), "orchard");
  EXPECT_TRUE(log.Contains(LogLevel::Info, "saving works again"));
}

TEST_F(PrefsFailureTest, WhatCannotBeSavedByExitIsCountedOnce) {
  disk.SetFreeBytes(0);
  prefs->SetInt("cash", 2);
  prefs->SetString("name", "orchard");
  prefs->FrameEnd();
  prefs->Quit();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "at exit 2 keys could not be saved"));
  prefs.reset();
  EXPECT_EQ(log.Count("at exit"), 1u) << "quit and destruction say it once";
}

// After DeleteAll nothing may reach the file before the deletion itself, or the deletion would
// wipe it once it goes through.
TEST_F(PrefsFailureTest, AFailedDeleteAllStillGoesFirst) {
  prefs->SetInt("old", 1);
  prefs->Save();
  prefs->DrainCheckpoints();
  disk.SetFreeBytes(0);
  prefs->DeleteAll();
  prefs->SetInt("cash", 7);
  prefs->FrameEnd();
  prefs->FrameEnd();
  EXPECT_EQ(Committed("old"), "1");
  EXPECT_EQ(Committed("cash"), "1") << "not written ahead of the deletion";
  disk.SetUnlimited();
  prefs->FrameEnd();
  EXPECT_FALSE(Committed("old"));
  EXPECT_EQ(Committed("cash"), "7");
}

TEST_F(PrefsFailureTest, AStoreLockedForTheWholeRunSaysSoOnceAndCountsTheLossAtExit) {
  testing::StoreProbe holder(File());
  ASSERT_EQ(holder.Exec("BEGIN IMMEDIATE"), SQLITE_OK);
  for (int n = 2; n < 200; ++n) {
    prefs->SetInt("cash", n);
    prefs->SetInt("deposit", n);
    prefs->FrameEnd();
  }
  prefs->ApplicationPause(true);
  EXPECT_EQ(prefs->GetInt("cash"), 199);
  EXPECT_EQ(log.Count("could not save"), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "locked"));
  PrefsStats stats = prefs->Stats();
  EXPECT_GT(stats.locked, 100);
  EXPECT_EQ(stats.frameLockWaits, 0) << "frames never wait for the lock";
  prefs->Quit();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "at exit 2 keys could not be saved"));
  ASSERT_EQ(holder.Exec("ROLLBACK"), SQLITE_OK);
  EXPECT_EQ(holder.Committed("cash"), "1");
}

}  // namespace
}  // namespace engine
