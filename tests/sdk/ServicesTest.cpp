// The framework under every stand-in: journals (stamps, order, files, memory bound), timers on
// the frame clock and futures completed on another thread.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "sdk/core/Future.h"
#include "sdk/core/Secret.h"
#include "sdk/core/Services.h"
#include "tests/support/TempFolder.h"

namespace {

using std::chrono::seconds;

std::vector<std::string> Lines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

// The folder is declared before the world, so it is destroyed after it: the services inside the
// world never outlive the folder their journals write to.
class ServicesTest : public ::testing::Test {
 protected:
  // The world owns the services and the returned reference is valid as long as the world is. Tests
  // that read files pass a folder; the others look only at the records in memory.
  sdk::Services& Install(std::filesystem::path dataDir = {}) {
    sdk::ServicesSetup setup;
    setup.dataDir = std::move(dataDir);
    return world_.Emplace<sdk::Services>(world_, std::move(setup));
  }
  engine::testing::TempFolder temp_;
  engine::World world_;
};

// Three frames at 60 a second give the stamps frame 3 and time 0.05; one step later the next
// record carries frame 4. The sequence number starts at 0 and grows within the journal. The prefix
// comparison also fixes the order of the fields in the written line.
TEST_F(ServicesTest, RecordsAreNumberedStampedAndWrittenInOrderToTheDataFolder) {
  sdk::Services& services = Install(temp_.path());
  world_.StepFrames(3);
  services.journal("analytics").Record({{"op", "logEvent"}, {"name", "a"}});
  world_.Step();
  services.journal("analytics").Record({{"op", "logEvent"}, {"name", "b"}});
  ASSERT_TRUE(services.Flush());
  const auto lines = Lines(temp_ / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 2u);
  // The call's own fields first, then the stamps.
  EXPECT_EQ(lines[0].rfind(R"({"op":"logEvent","name":"a","seq":0,"frame":3,"time":)", 0), 0u)
      << lines[0];
  EXPECT_NEAR(sdk::Record::parse(lines[0])["time"].get<double>(), 0.05, 1e-9);
  EXPECT_EQ(sdk::Record::parse(lines[1])["frame"], 4);
  const auto entries = services.journal("analytics").Entries("logEvent");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1]["name"], "b");
  EXPECT_EQ(entries[1]["seq"], 1);
}

// A line is planted as if left by an earlier run. Just asking for the journal has to clear it,
// otherwise a reader could take the old record for one of this run.
TEST_F(ServicesTest, AJournalStartsItsFileEmptyEvenWhenNothingIsRecorded) {
  { std::ofstream(temp_ / "network.jsonl") << "{\"op\":\"get\"}\n"; }
  sdk::Services& services = Install(temp_.path());
  services.journal("network");
  ASSERT_TRUE(services.Flush());
  EXPECT_TRUE(Lines(temp_ / "network.jsonl").empty()) << "a record of an earlier run stayed";
}

// The frame number has to be readable away from the main thread. Joining before the check makes
// the record complete and keeps the two threads from overlapping.
TEST_F(ServicesTest, RecordsFromAnotherThreadCarryTheFrameLastPublished) {
  sdk::Services& services = Install();
  world_.StepFrames(5);
  std::thread([&] { services.journal("attribution").Record({{"op", "impression"}}); }).join();
  EXPECT_EQ(services.journal("attribution").Entries()[0]["frame"], 5);
}

// Five records more than the limit are written, numbered from 0, so 0 to 4 are dropped and the
// oldest one kept is 5. The total still counts the dropped ones, so it must not be used as the
// number of entries.
TEST_F(ServicesTest, MemoryKeepsTheLatestRecordsAndCountsThemAll) {
  sdk::Journal& journal = Install().journal("analytics");
  const std::size_t n = sdk::Journal::kKeptInMemory + 5;
  for (std::size_t i = 0; i < n; ++i)
    journal.Record({{"op", "logEvent"}, {"i", i}});
  EXPECT_EQ(journal.total(), n);
  const auto kept = journal.Entries();
  ASSERT_EQ(kept.size(), sdk::Journal::kKeptInMemory);
  EXPECT_EQ(kept.front()["i"], 5);
}

// The byte FF cannot occur in UTF-8. It is written as EF BF BD, the encoding of the replacement
// character U+FFFD, and the line is kept.
TEST_F(ServicesTest, TextThatIsNotUtf8IsWrittenWithReplacementsInsteadOfFailing) {
  sdk::Services& services = Install(temp_.path());
  services.journal("analytics").Record({{"op", "logEvent"}, {"name", std::string("a\xff")}});
  ASSERT_TRUE(services.Flush());
  const auto lines = Lines(temp_ / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("a\xEF\xBF\xBD"), std::string::npos) << lines[0];
}

// The folder does not exist, and neither does its parent. Recording goes on in memory and Flush()
// still reports success; two records cause one warning, so a bad folder does not flood the log.
TEST_F(ServicesTest, AFolderThatCannotBeWrittenKeepsTheRecordsInMemoryWithOneWarning) {
  engine::LogCapture log;
  sdk::Services& services = Install(temp_ / "missing" / "folder");
  sdk::Journal& journal = services.journal("analytics");
  journal.Record({{"op", "logEvent"}});
  journal.Record({{"op", "logEvent"}});
  ASSERT_TRUE(services.Flush());
  EXPECT_EQ(journal.Count("logEvent"), 2u);
  EXPECT_EQ(log.Count("cannot write"), 1u);
}

// At 60 frames a second 0.25 s falls due in frame 15 and 0.5 s in frame 30. The first timer set is
// not the first to fire, and the two that share a due time fire in the order they were set. The
// cancelled one would have fired within the first 14 frames.
TEST_F(ServicesTest, TimersFireOnTheUnscaledClockInTheOrderTheyFallDue) {
  sdk::Services& services = Install();
  std::string order;
  services.After(0.5, [&] { order += 'b'; });
  services.After(0.25, [&] { order += 'a'; });
  services.After(0.5, [&] { order += 'c'; });
  const auto cancelled = services.After(0.1, [&] { order += 'x'; });
  services.Cancel(cancelled);
  world_.time().SetTimeScale(0);  // a paused game: simulated delays still pass
  world_.StepFrames(14);          // 0.233 s
  EXPECT_EQ(order, "");
  world_.Step();
  EXPECT_EQ(order, "a");
  world_.StepFrames(15);
  EXPECT_EQ(order, "abc");
}

// Without this rule a timer that sets itself again with no delay would keep one frame running for
// ever.
TEST_F(ServicesTest, ATimerSetByATimerWaitsForALaterFrame) {
  sdk::Services& services = Install();
  int fired = 0;
  services.After(0, [&] {
    ++fired;
    services.After(0, [&] { ++fired; });
  });
  world_.Step();
  EXPECT_EQ(fired, 1);
  world_.Step();
  EXPECT_EQ(fired, 2);
}

// The worker is joined before anything is read, so ranOn needs no lock. The direct continuation
// has run by then on the worker, while the other has only been queued and gets its value of 7 from
// Drain().
TEST(Future, ContinuationsRunOnTheCompletingThreadOrOnTheMainThreadThroughTheQueue) {
  engine::MainThreadQueue queue;
  sdk::Promise<int> promise;
  const auto future = promise.future();
  std::thread::id ranOn;
  int onMain = 0;
  future.ContinueWith([&](const int&) { ranOn = std::this_thread::get_id(); });
  future.ContinueWithOnMainThread(queue, [&](const int& v) { onMain = v; });
  std::thread worker([&] { promise.Complete(7); });
  worker.join();
  EXPECT_NE(ranOn, std::this_thread::get_id());
  EXPECT_EQ(onMain, 0) << "main-thread continuations wait for the queue";
  queue.Drain();
  EXPECT_EQ(onMain, 7);
  // Later continuations of a completed future: at once, or at the next drain.
  int late = 0;
  future.ContinueWith([&](const int& v) { late = v; });
  EXPECT_EQ(late, 7);
  // The second completion is ignored without an error, so readers never see a result change.
  promise.Complete(8);
  EXPECT_EQ(*future.Result(), 7) << "a future completes once";
}

// The first four characters appear only for longer texts; a text of 5 shows its length alone,
// since four of its letters would give nearly all of it away.
TEST(Secret, ShowsFourCharactersAndTheLengthAtMost) {
  EXPECT_EQ(sdk::Masked("a1b2c3d4e5f6g7h8"), "a1b2...(16 characters)");
  EXPECT_EQ(sdk::Masked("short"), "(5 characters)");
  EXPECT_EQ(sdk::Masked(""), "(0 characters)");
  // Control characters become question marks, so a masked value cannot break a log line. The
  // literal is split because a hex escape takes in every hex digit after it and would swallow the
  // letters b to f.
  EXPECT_EQ(sdk::Masked("\n\x01"
                        "bcdefghijklm"),
            "??bc...(14 characters)");
}

}  // namespace
