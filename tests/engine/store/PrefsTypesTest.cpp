// Type semantics of the store: values read back with their type, a key read with another type
// gives the default, and values survive a reopen exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "engine/core/Log.h"
#include "engine/store/Prefs.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

// Every Open builds a new store over the same folder. Tests that reopen first let the earlier
// object go out of scope, so the second one has to get its values from the file.
class PrefsTypesTest : public ::testing::Test {
 protected:
  std::unique_ptr<Prefs> Open() { return std::make_unique<Prefs>(PrefsSettings{folder.path()}); }
  testing::TempFolder folder;
};

TEST_F(PrefsTypesTest, KeyOfAnotherTypeReadsAsTheDefault) {
  auto prefs = Open();
  prefs->SetInt("i", 7);
  prefs->SetFloat("f", 2.5f);
  prefs->SetString("s", "seven");

  EXPECT_EQ(prefs->GetInt("i"), 7);
  // There is no conversion between types: the stored 7 is not read as 7.0. The default of -1 tells
  // a mismatch apart from a converted value.
  EXPECT_EQ(prefs->GetFloat("i", -1.0f), -1.0f);
  EXPECT_EQ(prefs->GetString("i", "dflt"), "dflt");

  EXPECT_EQ(prefs->GetFloat("f"), 2.5f);
  // Likewise 2.5 is not cut down to 2.
  EXPECT_EQ(prefs->GetInt("f", -1), -1);
  EXPECT_EQ(prefs->GetString("f", "dflt"), "dflt");

  EXPECT_EQ(prefs->GetString("s"), "seven");
  EXPECT_EQ(prefs->GetInt("s", -1), -1);
  EXPECT_EQ(prefs->GetFloat("s", -1.0f), -1.0f);

  EXPECT_EQ(prefs->GetInt("absent", 42), 42);
  EXPECT_EQ(prefs->GetInt("absent"), 0);
  EXPECT_EQ(prefs->GetString("absent"), "");
}

TEST_F(PrefsTypesTest, WritingAnotherTypeReplacesTheValueAndItsType) {
  {
    auto prefs = Open();
    prefs->SetInt("k", 3);
    prefs->SetString("k", "three");
    // The key has one value with one type, so the earlier 3 is gone at once and not merely hidden
    // behind the string.
    EXPECT_EQ(prefs->GetInt("k", -1), -1);
    prefs->FrameEnd();
  }
  auto reopened = Open();
  EXPECT_EQ(reopened->GetString("k"), "three");
  EXPECT_EQ(reopened->GetInt("k", -1), -1);
}

TEST_F(PrefsTypesTest, WriteIsVisibleAtOnceBeforeAnyCommit) {
  auto prefs = Open();
  prefs->SetInt("cash", 120);
  EXPECT_TRUE(prefs->HasKey("cash"));
  EXPECT_EQ(prefs->GetInt("cash"), 120);
  // The setter changes memory immediately, while the file waits for a later commit.
  EXPECT_TRUE(prefs->HasPendingWrites());
  prefs->DeleteKey("cash");
  EXPECT_FALSE(prefs->HasKey("cash"));
  EXPECT_EQ(prefs->GetInt("cash", 5), 5);
}

// Values chosen where a careless store goes wrong: limits, float bits, bytes SQLite might
// mangle, and text that would break SQL built by concatenation.
struct RoundTrip {
  const char* name;
  PrefsValue value;
};

class PrefsRoundTripTest : public PrefsTypesTest,
                           public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(PrefsRoundTripTest, ValueSurvivesReopenWithItsType) {
  const PrefsValue& value = GetParam().value;
  // For intMin the key is: key 'intMin"; --. Quotes and a comment mark would break a statement
  // pasted together from text, so keys are tested along with values.
  const std::string key = std::string("key '") + GetParam().name + "\"; --";
  {
    auto prefs = Open();
    // The visitor calls the setter that matches the type held. T is stripped of const and
    // reference first, since v is a const reference and would match none of the three types.
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, int>) prefs->SetInt(key, v);
          if constexpr (std::is_same_v<T, float>) prefs->SetFloat(key, v);
          if constexpr (std::is_same_v<T, std::string>) prefs->SetString(key, v);
        },
        value);
    prefs->FrameEnd();
  }
  auto reopened = Open();
  // Find takes no expected type, so the test can see what type came back instead of getting a
  // default on a mismatch.
  auto stored = reopened->Find(key);
  ASSERT_TRUE(stored.has_value());
  // This must stop the test on a mismatch, because std::get below throws if the variant holds
  // another type.
  ASSERT_EQ(stored->index(), value.index());
  if (const float* f = std::get_if<float>(&value)) {
    // -0.0 == 0.0 is true, so the value comparison alone would miss a lost sign.
    EXPECT_EQ(std::signbit(std::get<float>(*stored)), std::signbit(*f));
    EXPECT_EQ(std::get<float>(*stored), *f);
  } else {
    EXPECT_EQ(*stored, value);
  }
}

// Some cases need their exact form. The embedded NUL has an explicit length of 3, or the string
// would end after "a". "0042" would come back as 42 if the column turned numeric text into
// numbers.
INSTANTIATE_TEST_SUITE_P(
    Values, PrefsRoundTripTest,
    ::testing::Values(RoundTrip{"intMin", std::numeric_limits<int>::min()},
                      RoundTrip{"intMax", std::numeric_limits<int>::max()}, RoundTrip{"zero", 0},
                      RoundTrip{"floatTenth", 0.1f},
                      RoundTrip{"floatTiny", std::numeric_limits<float>::denorm_min()},
                      RoundTrip{"floatMax", std::numeric_limits<float>::max()},
                      RoundTrip{"floatInfinity", std::numeric_limits<float>::infinity()},
                      RoundTrip{"negativeZero", -0.0f}, RoundTrip{"empty", std::string()},
                      RoundTrip{"unicode", std::string("Äpfel \xF0\x9F\x8D\x8E")},
                      RoundTrip{"embeddedNul", std::string("a\0b", 3)},
                      RoundTrip{"sql", std::string("'); DROP TABLE prefs; --")},
                      RoundTrip{"numericText", std::string("0042")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsTypesTest, NegativeZeroOverZeroIsAChange) {
  {
    auto prefs = Open();
    prefs->SetFloat("f", 0.0f);
    prefs->FrameEnd();
    // An ordinary comparison finds the two zeros equal, so a store that skips unchanged values
    // that way would drop this write.
    prefs->SetFloat("f", -0.0f);
    EXPECT_TRUE(prefs->HasPendingWrites());
    prefs->FrameEnd();
  }
  // The default is positive, so a key that is missing or has the wrong type fails the check too.
  EXPECT_TRUE(std::signbit(Open()->GetFloat("f", 1.0f)));
}

TEST_F(PrefsTypesTest, NaNIsRefusedAndThePreviousValueKept) {
  LogCapture log;
  auto prefs = Open();
  prefs->SetFloat("speed", 1.5f);
  // SQLite turns a bound NaN into NULL, so it could not be read back as a float. The refusal
  // leaves the earlier 1.5 in place.
  prefs->SetFloat("speed", std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(prefs->GetFloat("speed"), 1.5f);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "refused to store NaN under \"speed\""));
}

TEST_F(PrefsTypesTest, DeleteAllClearsEverythingAndLaterWritesOfTheFrameSurvive) {
  {
    auto prefs = Open();
    for (int i = 0; i < 20; ++i) {
      prefs->SetInt("k" + std::to_string(i), i);
    }
    prefs->SetString("PrivacyPolicy", "Agree");
    prefs->FrameEnd();

    // This write is still pending when DeleteAll runs. It must vanish with the rest, while
    // runCount, set later in the same frame, must survive, so the order of the calls has to be
    // kept up to the commit.
    prefs->SetInt("k1", 100);
    prefs->DeleteAll();
    EXPECT_FALSE(prefs->HasKey("k1"));
    EXPECT_FALSE(prefs->HasKey("PrivacyPolicy"));
    prefs->SetInt("runCount", 1);
    prefs->FrameEnd();
  }
  auto reopened = Open();
  EXPECT_EQ(reopened->GetInt("runCount"), 1);
  for (int i = 0; i < 20; ++i) {
    EXPECT_FALSE(reopened->HasKey("k" + std::to_string(i))) << i;
  }
  EXPECT_FALSE(reopened->HasKey("PrivacyPolicy"));
}

TEST_F(PrefsTypesTest, DeleteKeyReachesTheFile) {
  {
    auto prefs = Open();
    prefs->SetInt("a", 1);
    prefs->SetInt("b", 2);
    // Committing first puts "a" in the file, so the deletion has a real row to remove and does not
    // just cancel a pending write.
    prefs->FrameEnd();
    prefs->DeleteKey("a");
    // Deleting an unknown key must not spoil the commit that also removes "a".
    prefs->DeleteKey("never-stored");
    prefs->FrameEnd();
  }
  auto reopened = Open();
  EXPECT_FALSE(reopened->HasKey("a"));
  EXPECT_EQ(reopened->GetInt("b"), 2);
}

TEST_F(PrefsTypesTest, DeleteThenSetInOneFrameKeepsTheNewValue) {
  {
    auto prefs = Open();
    prefs->SetInt("a", 1);
    prefs->FrameEnd();
    // The deletion and the new value are committed together and the later call wins, although the
    // type changes from int to string as well.
    prefs->DeleteKey("a");
    prefs->SetString("a", "back");
    prefs->FrameEnd();
  }
  EXPECT_EQ(Open()->GetString("a"), "back");
}

TEST(PrefsInMemoryTest, WorksWithoutAFileAndLeavesNoTrace) {
  Prefs prefs(PrefsSettings{.inMemory = true});
  prefs.SetInt("a", 5);
  prefs.FrameEnd();
  EXPECT_EQ(prefs.GetInt("a"), 5);
  EXPECT_TRUE(prefs.File().empty());
  // FrameEnd settles the pending writes even though there is no file to take them.
  EXPECT_FALSE(prefs.HasPendingWrites());
}

}  // namespace
}  // namespace engine
