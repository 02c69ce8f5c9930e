// The "appLovin" section of services.json: the committed file holds every field at its built-in
// value, and a bad field is an error naming it.
#include "sdk/applovin/MaxSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "sdk/core/ServicesConfig.h"

namespace sdk::applovin {
namespace {

// Checks the settings reader from two sides: the committed configuration file must give the same
// values as default-constructed settings, and a broken section must be refused with the path of
// the offending field. The first check loads the real file through ServicesConfig, the second
// parses small documents built from a table. A default changed in only one of the two places, code
// or file, fails the first check for the fields compared.
TEST(MaxSettingsTest, TheCommittedFileHoldsTheBuiltInDefaults) {
  const char* src = std::getenv("ORCHARD_SOURCE_DIR");
  ConfigError error;
  // The path starts at ORCHARD_SOURCE_DIR, or at the working directory when that is unset.
  auto config =
      ServicesConfig::Load(std::string(src ? src : ".") + "/assets/config/services.json", error);
  ASSERT_TRUE(config) << error.ToString();
  ASSERT_NE(config->Section("appLovin"), nullptr);
  const MaxSettings s = config->Read("appLovin", &ReadMaxSettings);
  const MaxSettings d;
  EXPECT_EQ(s.sdkKey, d.sdkKey);
  EXPECT_EQ(s.initCompletes, d.initCompletes);
  EXPECT_EQ(s.initSeconds, d.initSeconds);
  EXPECT_EQ(s.rewardEvents, d.rewardEvents);
  // The ad fields are compared through the interstitial format only, against a default-constructed
  // AdBehaviour.
  const sdk::ads::AdBehaviour& b = s.ads.Of(sdk::ads::AdFormat::Interstitial);
  const sdk::ads::AdBehaviour bd;
  EXPECT_EQ(s.ads.seed, d.ads.seed);
  EXPECT_EQ(b.fillRate, bd.fillRate);
  EXPECT_EQ(b.loadSeconds, bd.loadSeconds);
  EXPECT_EQ(b.ecpmUsd, bd.ecpmUsd);
  EXPECT_EQ(b.countdownSeconds, bd.countdownSeconds);
  EXPECT_EQ(b.adSource, bd.adSource);
}

// The section is the whole JSON value of "appLovin", braces included, and the field is the full
// dotted path expected in the error. The name becomes part of the test name unchanged, so it must
// be unique and free of spaces and punctuation.
struct BadCase {
  const char* name;
  const char* section;
  const char* field;
};

class MaxSettingsErrorTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(MaxSettingsErrorTest, NamesTheField) {
  ConfigError error;
  auto config = ServicesConfig::Parse(std::string(R"({"appLovin": )") + GetParam().section + "}",
                                      "services.json", error);
  EXPECT_FALSE(config);
  EXPECT_EQ(error.field, GetParam().field) << error.ToString();
}

// The last case differs from the real "sdkKey" only in the case of one letter: an unknown key is
// an error, not something to skip.
INSTANTIATE_TEST_SUITE_P(
    Fields, MaxSettingsErrorTest,
    ::testing::Values(BadCase{"KeyNotText", R"({"sdkKey": 12})", "appLovin.sdkKey"},
                      BadCase{"NegativeDelay", R"({"initialize": {"seconds": -1}})",
                              "appLovin.initialize.seconds"},
                      BadCase{"TooManyRewards", R"({"rewardEvents": 9})", "appLovin.rewardEvents"},
                      BadCase{"FillOutOfRange", R"({"ads": {"rewarded": {"fillRate": 2}}})",
                              "appLovin.ads.rewarded.fillRate"},
                      BadCase{"MisspeltField", R"({"sdkkey": "x"})", "appLovin.sdkkey"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sdk::applovin
