// The "ironSource" section of services.json: the committed file holds every field at its built-in
// value, and a bad field is an error naming it.
#include "sdk/ironsource/LevelPlaySettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "sdk/core/ServicesConfig.h"

namespace sdk::ironsource {
namespace {

// Holds the committed configuration file and the built-in settings to the same values, then feeds
// the parser broken sections and checks which field it blames. The good path loads the file, reads
// the section with ReadLevelPlaySettings and compares it field by field with a default-constructed
// object. The bad path wraps each table entry in a minimal document, which must yield no
// configuration and an error naming the full path. A new setting needs a comparison here to be
// held to its default.
TEST(LevelPlaySettingsTest, TheCommittedFileHoldsTheBuiltInDefaults) {
  const char* src = std::getenv("ORCHARD_SOURCE_DIR");
  ConfigError error;
  auto config =
      ServicesConfig::Load(std::string(src ? src : ".") + "/assets/config/services.json", error);
  // The checks below dereference the configuration, so a failed load has to end the test here,
  // with the parser's message.
  ASSERT_TRUE(config) << error.ToString();
  ASSERT_NE(config->Section("ironSource"), nullptr);
  const LevelPlaySettings s = config->Read("ironSource", &ReadLevelPlaySettings);
  const LevelPlaySettings d;
  EXPECT_EQ(s.appKey, d.appKey);
  EXPECT_EQ(s.initCompletes, d.initCompletes);
  EXPECT_EQ(s.initSeconds, d.initSeconds);
  EXPECT_EQ(s.rewardEvents, d.rewardEvents);
  EXPECT_EQ(s.rewardedRetrySeconds, d.rewardedRetrySeconds);
  // Of gives the behaviour for one ad format; the interstitial one stands for the ad defaults in
  // this comparison.
  const sdk::ads::AdBehaviour& b = s.ads.Of(sdk::ads::AdFormat::Interstitial);
  const sdk::ads::AdBehaviour bd;
  EXPECT_EQ(s.ads.seed, d.ads.seed);
  EXPECT_EQ(b.fillRate, bd.fillRate);
  EXPECT_EQ(b.loadSeconds, bd.loadSeconds);
  EXPECT_EQ(b.ecpmUsd, bd.ecpmUsd);
  EXPECT_EQ(b.countdownSeconds, bd.countdownSeconds);
  EXPECT_EQ(b.adSource, bd.adSource);
}

struct BadCase {
  const char* name;
  const char* section;
  const char* field;
};

class LevelPlaySettingsErrorTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(LevelPlaySettingsErrorTest, NamesTheField) {
  ConfigError error;
  // For the retry case this builds {"ironSource": {"rewardedRetrySeconds": 0}}, so the section
  // must bring its own braces.
  auto config = ServicesConfig::Parse(std::string(R"({"ironSource": )") + GetParam().section + "}",
                                      "services.json", error);
  EXPECT_FALSE(config);
  EXPECT_EQ(error.field, GetParam().field) << error.ToString();
}

// Zero is refused as a retry interval, whereas LevelPlayTest uses zero for the initialisation
// delay and the load time. The names go to GoogleTest as they are, so they must stay unique and
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Fields, LevelPlaySettingsErrorTest,
    ::testing::Values(BadCase{"KeyNotText", R"({"appKey": 12})", "ironSource.appKey"},
                      BadCase{"NegativeDelay", R"({"initialize": {"seconds": -1}})",
                              "ironSource.initialize.seconds"},
                      BadCase{"TooManyRewards", R"({"rewardEvents": 9})",
                              "ironSource.rewardEvents"},
                      BadCase{"FillOutOfRange", R"({"ads": {"rewarded": {"fillRate": 2}}})",
                              "ironSource.ads.rewarded.fillRate"},
                      BadCase{"RetryTooSoon", R"({"rewardedRetrySeconds": 0})",
                              "ironSource.rewardedRetrySeconds"},
                      BadCase{"MisspeltField", R"({"appkey": "x"})", "ironSource.appkey"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sdk::ironsource
