// Another process reading the store holds a snapshot, which keeps the journal from being copied
// back and started over. The checkpoints that would wait for that reader run on the checkpoint
// thread, so no frame and no pause ever waits; once the reader goes, every write is there.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/Prefs.h"
#include "tests/engine/store/StoreProbe.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

class PrefsReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The default lock wait: it is for opening, pause and exit, and frames must not use it.
    prefs = std::make_unique<Prefs>(PrefsSettings{folder.path()});
    prefs->SetInt("cash", 0);
    prefs->Save();
    prefs->DrainCheckpoints();
    reader = std::make_unique<testing::StoreProbe>(File());
    ASSERT_EQ(reader->Exec("BEGIN"), SQLITE_OK);
    ASSERT_EQ(reader->Committed("cash"), "0");  // the read starts its snapshot
  }
  std::filesystem::path File() const { return folder / Prefs::kFileName; }

  testing::TempFolder folder;
  std::unique_ptr<Prefs> prefs;
  std::unique_ptr<testing::StoreProbe> reader;
};

TEST_F(PrefsReaderTest, FramesNeverWaitAndTheWritesLandOnceTheReaderGoes) {
  LogCapture log;
  const std::string blob(12000, 'r');
  for (int n = 1; n <= 1500; ++n) {  // some 6,000 pages, far past the journal's restart size
    prefs->SetInt("cash", n);
    prefs->SetString("blob", blob + std::to_string(n));
    prefs->FrameEnd();
  }
  prefs->DrainCheckpoints();
  PrefsStats stats = prefs->Stats();
  EXPECT_EQ(stats.frameLockWaits, 0);
  EXPECT_EQ(stats.lockWaits, 0);
  EXPECT_GT(stats.checkpoints.heldBack, 0) << "the restart met the reader on the checkpoint thread";
  EXPECT_EQ(stats.checkpoints.restarts, 0);
  // Until the journal reaches its cap (2,000 pages, some 400 of these frames) nothing may hold
  // a commit back; past it, only a restart still to be tried.
  EXPECT_GT(stats.commits, 300) << "frames went on committing while the reader stayed";
  EXPECT_EQ(log.Count("could not save"), 0u) << "a reader is no failure";
  EXPECT_EQ(reader->Committed("cash"), "0") << "the reader still sees its snapshot";

  ASSERT_EQ(reader->Exec("COMMIT"), SQLITE_OK);
  prefs->FrameEnd();
  EXPECT_FALSE(prefs->HasPendingWrites());
  EXPECT_EQ(testing::StoreProbe(File()).Committed("cash"), "1500");
  EXPECT_EQ(testing::StoreProbe(File()).Committed("blob"), blob + "1500");

  // With the reader gone the journal is copied back and starts over, cut to its size limit.
  prefs->SetInt("cash", 1501);
  prefs->FrameEnd();
  prefs->DrainCheckpoints();
  prefs->SetInt("cash", 1502);
  prefs->FrameEnd();
  EXPECT_LE(std::filesystem::file_size(File().string() + "-wal"), 1u << 20);
  EXPECT_EQ(testing::StoreProbe(File()).IntegrityCheck(), "ok");
}

TEST_F(PrefsReaderTest, PauseCommitsAtOnceAndLeavesTheCopyToTheCheckpointThread) {
  prefs->SetInt("cash", 5);
  prefs->ApplicationPause(true);
  EXPECT_FALSE(prefs->HasPendingWrites());
  EXPECT_EQ(testing::StoreProbe(File()).Committed("cash"), "5");
  EXPECT_EQ(prefs->Stats().lockWaits, 0) << "the pause did not wait for the reader";
  prefs->DrainCheckpoints();
  PrefsStats stats = prefs->Stats();
  EXPECT_EQ(stats.checkpoints.truncates, 0);
  EXPECT_EQ(stats.checkpoints.heldBack, 1) << "the truncate was tried there and gave way";

  ASSERT_EQ(reader->Exec("COMMIT"), SQLITE_OK);
  prefs->ApplicationPause(false);
  prefs->ApplicationPause(true);
  prefs->DrainCheckpoints();
  EXPECT_EQ(prefs->Stats().checkpoints.truncates, 1);
  EXPECT_EQ(std::filesystem::file_size(File().string() + "-wal"), 0u);
}

}  // namespace
}  // namespace engine
