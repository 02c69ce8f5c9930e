// The share sheet stand-in: a share is journalled at once with the attached file's size, and the
// answer the run set comes back a frame later on the main thread, also journalled.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "sdk/share/ShareSheet.h"
#include "tests/sdk/StandInWorld.h"
#include "tests/support/TempFolder.h"

namespace {

using sdk::share::ShareResult;

class ShareSheetTest : public sdk::testing::StandInWorld {
 protected:
  void SetUp() override { Install(); }
  engine::testing::TempFolder temp;
};

TEST_F(ShareSheetTest, JournalsTheShareAndAnswersOnTheNextFrame) {
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file, so all 5 bytes are on disk when Share measures it.
  std::ofstream(temp / "shot.png") << "12345";
  auto& sheet = sdk::share::ShareSheet::Of(world_);
  int answers = 0;
  std::string app;
  ShareResult result = ShareResult::Unknown;
  sheet.Share({"Orchard Market", "Come and play", "https://example.org/app", temp / "shot.png"},
              [&](ShareResult r, const std::string& a) {
                ++answers;
                result = r;
                app = a;
              });
  auto shares = Journal("share").Entries("share");
  ASSERT_EQ(shares.size(), 1u);
  EXPECT_EQ(shares[0]["subject"], "Orchard Market");
  EXPECT_EQ(shares[0]["link"], "https://example.org/app");
  // Only the file name is journalled, not the temporary folder's path.
  EXPECT_EQ(shares[0]["file"], "shot.png");
  EXPECT_EQ(shares[0]["fileBytes"], 5);
  EXPECT_EQ(answers, 0) << "the sheet answers later, never inside the call";
  world_.Step();
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(result, ShareResult::Shared);
  EXPECT_EQ(app, "stand-in");
  ASSERT_EQ(Journal("share").Count("result"), 1u);
  EXPECT_EQ(Journal("share").Entries("result")[0]["result"], "Shared");
}

struct AnswerCase {
  const char* name;
  ShareResult result;
  const char* text;
  // GoogleTest finds this by argument-dependent lookup and prints the case's name rather than its
  // raw bytes.
  friend void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }
};

// The fixture is already a GoogleTest test class, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ShareAnswers : public ShareSheetTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(ShareAnswers, TheSetAnswerComesBackWithItsName) {
  auto& sheet = sdk::share::ShareSheet::Of(world_);
  sheet.SetAnswer(GetParam().result, "Mail");
  // The callback is empty here, yet the result is still journalled. The empty path means no
  // attachment, so the entry has no "file" field at all.
  sheet.Share({"s", "t", "https://example.org", {}}, {});
  world_.Step();
  auto results = Journal("share").Entries("result");
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0]["result"], GetParam().text);
  EXPECT_EQ(results[0]["app"], "Mail");
  EXPECT_FALSE(Journal("share").Entries("share")[0].contains("file")) << "nothing attached";
}

INSTANTIATE_TEST_SUITE_P(Share, ShareAnswers,
                         ::testing::Values(AnswerCase{"Shared", ShareResult::Shared, "Shared"},
                                           AnswerCase{"NotShared", ShareResult::NotShared,
                                                      "NotShared"},
                                           AnswerCase{"Unknown", ShareResult::Unknown, "Unknown"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShareSheetTest, AMissingFileIsJournalledAsMinusOneBytes) {
  // The path is given but nothing was written there. The size of -1 keeps a missing file apart
  // from an empty one, and it is journalled without a step.
  sdk::share::ShareSheet::Of(world_).Share({"s", "t", "l", temp / "gone.png"}, {});
  EXPECT_EQ(Journal("share").Entries("share")[0]["fileBytes"], -1);
}

}  // namespace
