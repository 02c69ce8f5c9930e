// The "admob" section of services.json: the committed file holds every field at its built-in
// value, and a bad field is an error naming it.
#include "sdk/admob/AdmobSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "sdk/core/ServicesConfig.h"

namespace sdk::admob {
namespace {

// Checks the "admob" settings reader from two sides. The committed services.json is loaded and
// compared field by field with default-constructed settings, so a default changed in one place but
// not the other fails here. The parameterised test then feeds small faulty sections through the
// parser and expects no config and an error holding the full path of the offending field.
TEST(AdmobSettingsTest, TheCommittedFileHoldsTheBuiltInDefaults) {
  // The variable gives the source root; without it the path is relative to the working directory,
  // which must then be that root.
  const char* src = std::getenv("ORCHARD_SOURCE_DIR");
  ConfigError error;
  auto config =
      ServicesConfig::Load(std::string(src ? src : ".") + "/assets/config/services.json", error);
  ASSERT_TRUE(config) << error.ToString();
  // The section has to be present, or a file without it could match the defaults merely by falling
  // back to them.
  ASSERT_NE(config->Section("admob"), nullptr);
  const AdmobSettings s = config->Read("admob", &ReadAdmobSettings);
  const AdmobSettings d;
  EXPECT_EQ(s.initCompletes, d.initCompletes);
  EXPECT_EQ(s.initSeconds, d.initSeconds);
  // Fatal on a mismatch, because the next line indexes the first adapter.
  ASSERT_EQ(s.adapters.size(), d.adapters.size());
  EXPECT_EQ(s.adapters[0].name, d.adapters[0].name);
  const ConsentSettings& c = s.consent;
  const ConsentSettings& cd = d.consent;
  EXPECT_EQ(c.status, cd.status);
  EXPECT_EQ(c.formAvailable, cd.formAvailable);
  EXPECT_EQ(c.updateSeconds, cd.updateSeconds);
  EXPECT_EQ(c.updateError, cd.updateError);
  EXPECT_EQ(c.loadFormSeconds, cd.loadFormSeconds);
  EXPECT_EQ(c.loadFormError, cd.loadFormError);
  EXPECT_EQ(c.dismissError, cd.dismissError);
  EXPECT_EQ(c.answer, cd.answer);
  EXPECT_EQ(c.answerAfterSeconds, cd.answerAfterSeconds);
  EXPECT_EQ(c.text, cd.text);
  // Rewarded stands in for the formats here: its values are compared with a plain AdBehaviour, so
  // an override for it in the file would fail.
  const sdk::ads::AdBehaviour& b = s.ads.Of(sdk::ads::AdFormat::Rewarded);
  const sdk::ads::AdBehaviour bd;
  EXPECT_EQ(s.ads.seed, d.ads.seed);
  EXPECT_EQ(b.fillRate, bd.fillRate);
  EXPECT_EQ(b.loadSeconds, bd.loadSeconds);
  EXPECT_EQ(b.noFillError, bd.noFillError);
  EXPECT_EQ(b.showFailRate, bd.showFailRate);
  EXPECT_EQ(b.showFailError, bd.showFailError);
  EXPECT_EQ(b.ecpmUsd, bd.ecpmUsd);
  EXPECT_EQ(b.countdownSeconds, bd.countdownSeconds);
  EXPECT_EQ(b.autoClose, bd.autoClose);
  EXPECT_EQ(b.rewardType, bd.rewardType);
  EXPECT_EQ(b.rewardAmount, bd.rewardAmount);
  EXPECT_EQ(b.adSource, bd.adSource);
}

// The section is the JSON value placed under "admob"; the field is the whole dotted path expected
// in the error, starting at "admob".
struct BadCase {
  const char* name;
  const char* section;
  const char* field;
};

class AdmobSettingsErrorTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(AdmobSettingsErrorTest, NamesTheField) {
  ConfigError error;
  auto config = ServicesConfig::Parse(std::string(R"({"admob": )") + GetParam().section + "}",
                                      "services.json", error);
  EXPECT_FALSE(config);
  EXPECT_EQ(error.field, GetParam().field) << error.ToString();
}

// The cases cover unknown words, a missing required name, numbers out of range and a misspelt key.
// List elements are named by index, as in adapters[0].name. The name function labels each case,
// and GoogleTest needs those labels unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Fields, AdmobSettingsErrorTest,
    ::testing::Values(
        BadCase{"UnknownStatus", R"({"consent": {"status": "Maybe"}})", "admob.consent.status"},
        BadCase{"UnknownAnswer", R"({"consent": {"answer": "later"}})", "admob.consent.answer"},
        BadCase{"AdapterWithoutName", R"({"initialize": {"adapters": [{"ready": true}]}})",
                "admob.initialize.adapters[0].name"},
        BadCase{"NegativeDelay", R"({"initialize": {"seconds": -1}})", "admob.initialize.seconds"},
        BadCase{"FillOutOfRange", R"({"ads": {"interstitial": {"fillRate": 2}}})",
                "admob.ads.interstitial.fillRate"},
        BadCase{"MisspeltSection", R"({"consnet": {}})", "admob.consnet"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sdk::admob
