// The table of stored keys: every accessor makes its row's name with its row's type, the docs
// list exactly the rows of the code, and typed keys read and write the store.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/Prefs.h"
#include "game/keys/Keys.h"

namespace {

// Describes one accessor with an int value: how to call it, the row it must use and the exact name
// it must produce. The names are written out in full, because a changed name would no longer find
// values already stored.
struct AccessorCase {
  const char* name;
  // Takes accessors without arguments directly; those with arguments are wrapped in a lambda that
  // supplies sample values.
  std::function<keys::StoredKey<int>()> make;
  const keys::KeySpec* spec;
  const char* key;
};

// Parts are joined exactly as the pattern says, sometimes with no separator: "town1" and "tree3"
// give "town1tree3", and that joined form is the kind of part CashDeposited takes.
const AccessorCase kAccessors[] = {
    {"Cash", [] { return keys::Cash(30); }, &keys::kCash, "cash"},
    {"PlayerSpeedLevel", keys::PlayerSpeedLevel, &keys::kPlayerSpeedLevel, "playerSpeedLevel"},
    {"PlayerCapacityLevel", keys::PlayerCapacityLevel, &keys::kPlayerCapacityLevel,
     "playerCapacityLevel"},
    {"PropertyOwned", [] { return keys::PropertyOwned("town1", "tree3"); }, &keys::kPropertyOwned,
     "town1tree3"},
    {"CashDeposited", [] { return keys::CashDeposited("town1tree2"); }, &keys::kCashDeposited,
     "town1tree2CashDeposited"},
    {"CashierHired", [] { return keys::CashierHired("town1"); }, &keys::kCashierHired,
     "town1Cashier"},
    {"LandConquered", [] { return keys::LandConquered("town2"); }, &keys::kLandConquered, "town2"},
    {"FirstCash", keys::FirstCash, &keys::kFirstCash, "firstCash"},
    {"Workers", [] { return keys::Workers("town2"); }, &keys::kWorkers, "town2Workers"},
    {"WorkersSpeedLevel", [] { return keys::WorkersSpeedLevel("town1"); },
     &keys::kWorkersSpeedLevel, "town1WorkersSpeedLevel"},
    {"WorkersCapacityLevel", [] { return keys::WorkersCapacityLevel("town1"); },
     &keys::kWorkersCapacityLevel, "town1WorkersCapacityLevel"},
    {"SuperWorker", keys::SuperWorker, &keys::kSuperWorker, "superWorker"},
    {"RunCount", keys::RunCount, &keys::kRunCount, "runCount"},
    {"CurrencyBalance", [] { return keys::CurrencyBalance("gem"); }, &keys::kCurrencyBalance,
     "Currency_gem"},
    {"CharacterUnlocked", [] { return keys::CharacterUnlocked("baker"); },
     &keys::kCharacterUnlocked, "Character_baker"},
    {"Tutorial", keys::Tutorial, &keys::kTutorial, "Tutorial"},
};

class Accessors : public ::testing::TestWithParam<AccessorCase> {};

TEST_P(Accessors, MakeTheirRowsKeyWithTheRowsType) {
  const AccessorCase& c = GetParam();
  const keys::StoredKey<int> key = c.make();
  EXPECT_EQ(key.name(), c.key);
  // Compares addresses, so the key must refer to the very row in the table and not to an equal
  // copy.
  EXPECT_EQ(&key.spec(), c.spec);
  EXPECT_EQ(key.spec().type, keys::StoredType::Int);
  // The table holds pointers to rows, so the search also goes by address.
  EXPECT_NE(std::find(keys::KeyTable().begin(), keys::KeyTable().end(), c.spec),
            keys::KeyTable().end())
      << "the accessor's row is in the table";
}

INSTANTIATE_TEST_SUITE_P(Keys, Accessors, ::testing::ValuesIn(kAccessors),
                         [](const auto& info) { return std::string(info.param.name); });

struct TextAccessorCase {
  const char* name;
  std::function<keys::StoredKey<std::string>()> make;
  const keys::KeySpec* spec;
  const char* key;
  // The default as stored text. The toggles use the word "True", not a number or a boolean.
  const char* fallback;
};

const TextAccessorCase kTextAccessors[] = {
    {"MusicToggle", keys::MusicToggle, &keys::kMusicToggle, "MusicToggle", "True"},
    {"SfxToggle", keys::SfxToggle, &keys::kSfxToggle, "SfxToggle", "True"},
};

class TextAccessors : public ::testing::TestWithParam<TextAccessorCase> {};

// Checks the same things as the test for int keys, and also that the default given by the key
// agrees both with the literal here and with its row.
TEST_P(TextAccessors, MakeTheirRowsKeyAsTextWithTheRowsDefault) {
  const TextAccessorCase& c = GetParam();
  const keys::StoredKey<std::string> key = c.make();
  EXPECT_EQ(key.name(), c.key);
  EXPECT_EQ(&key.spec(), c.spec);
  EXPECT_EQ(key.spec().type, keys::StoredType::String);
  EXPECT_EQ(key.fallback(), c.fallback);
  EXPECT_EQ(key.fallback(), key.spec().fallback) << "the documented default is the one read";
  EXPECT_NE(std::find(keys::KeyTable().begin(), keys::KeyTable().end(), c.spec),
            keys::KeyTable().end());
}

INSTANTIATE_TEST_SUITE_P(Keys, TextAccessors, ::testing::ValuesIn(kTextAccessors),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StoredKeys, EveryRowHasAnAccessor) {
  // The two case lists have 16 and 2 entries, so the table must have 18 rows. A new row without a
  // case in one of the lists fails here.
  EXPECT_EQ(keys::KeyTable().size(), std::size(kAccessors) + std::size(kTextAccessors));
}

TEST(StoredKeys, PartsThatDoNotFitThePatternMakeNoKey) {
  // The capture starts before the three bad calls, since the count below expects one message from
  // each.
  engine::LogCapture log;
  // Too few parts, a part too many and an unclosed brace each give an empty name rather than a
  // half-filled one that could match another key.
  EXPECT_EQ(keys::FillPattern("{town}{property}", {"town1"}), "");
  EXPECT_EQ(keys::FillPattern("cash", {"extra"}), "");
  EXPECT_EQ(keys::FillPattern("{unclosed", {"x"}), "");
  EXPECT_EQ(log.Count("do not fit its placeholders"), 3u);
  EXPECT_EQ(keys::FillPattern("{a}-{b}", {"1", "2"}), "1-2");
}

// The rows of the "Stored keys" table in docs/persistence.md: key, type, default, area.
std::vector<std::vector<std::string>> DocumentedRows() {
  // If the file cannot be opened, the loop reads nothing and the result is empty; the comparison
  // of row counts in the test then fails.
  std::ifstream in(std::string(ORCHARD_TEST_SOURCE_DIR) + "/docs/persistence.md");
  std::vector<std::vector<std::string>> rows;
  bool inSection = false;
  for (std::string line; std::getline(in, line);) {
    // Each second-level heading switches the section on or off. A "### " heading does not start
    // with "## ", so it leaves the state as it is.
    if (line.rfind("## ", 0) == 0) inSection = line == "## Stored keys";
    // Data rows start with a name in backticks, which tells them apart from the table's header and
    // separator lines.
    if (!inSection || line.rfind("| `", 0) != 0) continue;
    std::vector<std::string> cells;
    // Skipping the first bar avoids an empty leading cell. A bar at the very end of the line adds
    // no cell, because nothing is left to read after it.
    std::stringstream cellsIn(line.substr(1));
    for (std::string cell; std::getline(cellsIn, cell, '|');) {
      const auto first = cell.find_first_not_of(' ');
      const auto last = cell.find_last_not_of(' ');
      // Trims the spaces around a cell. A cell of spaces alone has no first character to find and
      // becomes an empty string, which is how an empty default is read.
      cells.push_back(first == std::string::npos ? "" : cell.substr(first, last - first + 1));
    }
    // Removes the backticks around the name: a cell of 6 characters such as `cash` becomes the 4
    // characters between them.
    if (!cells.empty() && cells[0].size() > 2) cells[0] = cells[0].substr(1, cells[0].size() - 2);
    rows.push_back(cells);
  }
  return rows;
}

TEST(StoredKeys, TheDocsListExactlyTheRowsOfTheCode) {
  const auto rows = DocumentedRows();
  // Stops the test on a mismatch, because the loop uses one index for both lists.
  ASSERT_EQ(rows.size(), keys::KeyTable().size()) << "docs/persistence.md, \"Stored keys\"";
  // Indexed by the numeric value of StoredType, so the order here must follow the order of that
  // enum.
  const char* types[] = {"int", "float", "string"};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Rows are paired by position, so the docs must list the keys in the same order as the table,
    // not just the same set.
    const keys::KeySpec& spec = *keys::KeyTable()[i];
    ASSERT_GE(rows[i].size(), 4u) << "row " << i;
    EXPECT_EQ(rows[i][0], spec.pattern);
    EXPECT_EQ(rows[i][1], types[static_cast<int>(spec.type)]) << spec.pattern;
    EXPECT_EQ(rows[i][2], spec.fallback) << spec.pattern;
    EXPECT_EQ(rows[i][3], spec.area) << spec.pattern;
  }
}

TEST(StoredKeys, ReadAndWriteTheStoreAndFallBackWithoutOne) {
  engine::World world;
  // The key holds a name and a default but no store; the world is passed to each call, so one key
  // works before and after a store is added.
  const keys::StoredKey<int> cash = keys::Cash(30);
  EXPECT_EQ(cash.Get(world), 30) << "no store: the default";
  world.Emplace<engine::Prefs>(engine::PrefsSettings{.inMemory = true});
  EXPECT_FALSE(cash.Exists(world));
  // Reading returns the default without writing it: the key still counts as absent until Set is
  // called.
  EXPECT_EQ(cash.Get(world), 30);
  cash.Set(world, 12);
  EXPECT_TRUE(cash.Exists(world));
  EXPECT_EQ(world.Get<engine::Prefs>()->GetInt("cash"), 12);
  // Both keys have the name "cash", so the second finds the stored 12, and its own default of 99
  // is not used.
  EXPECT_EQ(keys::Cash(99).Get(world), 12) << "the stored value, whatever the default";
  // Text is stored under an int key. It is not converted to 1; the read falls back to 0.
  world.Get<engine::Prefs>()->SetString("firstCash", "1");
  EXPECT_EQ(keys::FirstCash().Get(world), 0) << "another type reads as the default";
  cash.Delete(world);
  EXPECT_FALSE(cash.Exists(world));
}

}  // namespace
