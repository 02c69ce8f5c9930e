// The log's ring of recent lines: the console reads the newest lines in the order written, also
// after the ring has come round and reuses its oldest entries.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"

namespace {

// The log is shared by the whole process, so each test clears it before and after itself; leftover
// lines would upset the counts.
class LogRing : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::ClearRecent();
  }
  void TearDown() override { engine::Log::ClearRecent(); }
  static void WriteNumbered(int from, int to) {
    for (int i = from; i < to; ++i)
      engine::Log::Info("line " + std::to_string(i));
  }
};

// 2500 lines go round a ring of 1000 two and a half times, which leaves 1500 to 2499. Asking for
// 5000 gives no more than what is kept.
TEST_F(LogRing, KeepsTheNewestThousandLinesInOrderAfterComingRound) {
  WriteNumbered(0, 2500);
  const auto lines = engine::Log::Recent(5000);
  ASSERT_EQ(lines.size(), 1000u);
  EXPECT_EQ(lines.front().text, "line 1500");
  EXPECT_EQ(lines.back().text, "line 2499");
  for (std::size_t i = 0; i < lines.size(); ++i)
    ASSERT_EQ(lines[i].text, "line " + std::to_string(1500 + i)) << i;
}

TEST_F(LogRing, RecentGivesTheNewestFewAndKeepsLevels) {
  WriteNumbered(0, 1003);
  engine::Log::Warning("a short one");
  engine::Log::Error("and a much longer line than any of the numbered ones before it");
  const auto lines = engine::Log::Recent(3);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].text, "line 1002");
  EXPECT_EQ(lines[1].level, engine::LogLevel::Warning);
  EXPECT_EQ(lines[1].text, "a short one");
  EXPECT_EQ(lines[2].level, engine::LogLevel::Error);
  EXPECT_EQ(lines[2].text, "and a much longer line than any of the numbered ones before it");
}

TEST_F(LogRing, ClearingStartsAFreshRing) {
  // More than 1000 lines, so the ring has come round before it is cleared and the next lines must
  // still start from the front.
  WriteNumbered(0, 1200);
  engine::Log::ClearRecent();
  EXPECT_TRUE(engine::Log::Recent().empty());
  WriteNumbered(0, 2);
  const auto lines = engine::Log::Recent();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "line 0");
  EXPECT_EQ(lines[1].text, "line 1");
}

}  // namespace
