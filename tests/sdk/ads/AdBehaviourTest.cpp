// The "ads" object every network's section of services.json shares: defaults, per-format
// overrides, errors that name the field, and the dice.
#include "sdk/ads/AdBehaviour.h"

#include <gtest/gtest.h>

#include "engine/core/FieldCodec.h"

namespace sdk::ads {
namespace {

// Checks how a network's "ads" object becomes a table of per-format behaviour, and how the dice
// decide chances from it. Each table test passes JSON text through one helper, which returns the
// table together with the reader's error field and message. An empty message means the text was
// accepted. The dice test stands apart and compares two generators with the same seed.
struct Read {
  AdBehaviourTable table;
  std::string field, message;
};

// Errors collect in the reader while the table is read. Finish must come after the read and before
// the error is copied, because keys that nobody asked for can only be known then. The text itself
// must be valid JSON, or parse throws.
Read ReadText(const std::string& text) {
  engine::Json section = engine::Json::parse(text);
  ConfigReader reader(&section, "net");
  Read r{ReadAdBehaviourTable(reader)};
  reader.Finish();
  r.field = reader.field();
  r.message = reader.message();
  return r;
}

TEST(AdBehaviourTest, AbsentMeansTheDocumentedDefaults) {
  Read r = ReadText("{}");
  EXPECT_TRUE(r.message.empty()) << r.message;
  const AdBehaviour& b = r.table.Of(AdFormat::Rewarded);
  EXPECT_EQ(b.fillRate, 1.0);
  EXPECT_EQ(b.countdownSeconds, 5.0);
  // One impression at 2.5 USD per thousand earns 2.5 / 1000 = 0.0025 USD.
  EXPECT_DOUBLE_EQ(b.RevenueUsd(), 0.0025);
}

TEST(AdBehaviourTest, FormatsOverrideTheDefaultsTheyName) {
  Read r = ReadText(R"({"ads": {"defaults": {"fillRate": 0.5, "ecpmUsd": 4},
                                "rewarded": {"ecpmUsd": 12, "countdownSeconds": 8}}})");
  ASSERT_TRUE(r.message.empty()) << r.message;
  // Values resolve from built-in to "defaults" to the format's own object, field by field.
  // Rewarded therefore keeps fillRate 0.5 from the defaults while its own ecpmUsd 12 replaces 4.
  EXPECT_EQ(r.table.Of(AdFormat::Interstitial).fillRate, 0.5);
  EXPECT_EQ(r.table.Of(AdFormat::Interstitial).ecpmUsd, 4);
  EXPECT_EQ(r.table.Of(AdFormat::Rewarded).fillRate, 0.5);
  EXPECT_EQ(r.table.Of(AdFormat::Rewarded).ecpmUsd, 12);
  EXPECT_EQ(r.table.Of(AdFormat::Rewarded).countdownSeconds, 8);
}

struct BadCase {
  const char* name;
  const char* text;
  const char* field;
};

class AdBehaviourErrorTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(AdBehaviourErrorTest, NamesTheField) {
  Read r = ReadText(GetParam().text);
  EXPECT_EQ(r.field, GetParam().field) << r.message;
  EXPECT_FALSE(r.message.empty());
}

// Paths start with "net", the name given to the reader. An unknown format or field is reported by
// its own path, so a typo cannot silently leave a default in force.
INSTANTIATE_TEST_SUITE_P(
    Fields, AdBehaviourErrorTest,
    ::testing::Values(BadCase{"FillAboveOne", R"({"ads": {"defaults": {"fillRate": 1.5}}})",
                              "net.ads.defaults.fillRate"},
                      BadCase{"NegativeEcpm", R"({"ads": {"banner": {"ecpmUsd": -1}}})",
                              "net.ads.banner.ecpmUsd"},
                      BadCase{"UnknownFormat", R"({"ads": {"video": {}}})", "net.ads.video"},
                      BadCase{"MisspeltField", R"({"ads": {"rewarded": {"countdown": 3}}})",
                              "net.ads.rewarded.countdown"},
                      BadCase{"CountdownTooLong",
                              R"({"ads": {"appOpen": {"countdownSeconds": 601}}})",
                              "net.ads.appOpen.countdownSeconds"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AdDiceTest, CertaintiesDrawNothingAndChancesAreReproducible) {
  AdDice a(7), b(7);
  // Only the first generator makes these two certain rolls. If they consumed a random number, it
  // would run ahead of the second and the comparison in the loop would fail.
  EXPECT_TRUE(a.Roll(1.0));
  EXPECT_FALSE(a.Roll(0.0));
  int hits = 0;
  for (int i = 0; i < 1000; ++i) {
    const bool x = a.Roll(0.3);
    EXPECT_EQ(x, b.Roll(0.3)) << "the same seed must give the same run";
    hits += x;
  }
  // About 300 hits are expected from 1000 rolls at 0.3; the wide bounds check the rate without
  // depending on the exact sequence.
  EXPECT_GT(hits, 200);
  EXPECT_LT(hits, 400);
}

}  // namespace
}  // namespace sdk::ads
