// The services configuration: what is refused (naming the file and the field), what the
// committed file holds, and that an absent section or field means the documented default.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "sdk/core/ServicesConfig.h"
#include "sdk/firebase/FirebaseSettings.h"
#include "sdk/network/InternetSettings.h"
#include "sdk/solarengine/SolarEngineSettings.h"
#include "tests/support/CaseName.h"
#include "tests/support/TempFolder.h"

namespace {

using sdk::ConfigError;
using sdk::ServicesConfig;

// Feeds configuration text and files to ServicesConfig and checks the errors and the values that
// come out. Parse() and Load() return an empty result on failure and fill the ConfigError passed
// in, with the file, the path of the field and a message. On success, Read() hands a named section
// to that service's reader function and returns a settings struct. The tests compare those structs
// with default-constructed ones, so the structs themselves are the reference for the defaults.
struct BadConfig {
  const char* name;
  const char* text;
  const char* field;    // the path the error names
  const char* message;  // a part of the message
};

// Kept at namespace scope because BadConfig stores bare pointers: the text must outlive the table
// that points into it. The key has 300 characters, 44 over the limit of 256.
const std::string kLongKey = "{\"solarEngine\": {\"appKey\": \"" + std::string(300, 'k') + "\"}}";

// Found by the test library through argument-dependent lookup when it prints a parameter. Without
// it a failure would show the struct as raw bytes, here just pointer values.
void PrintTo(const BadConfig& c, std::ostream* out) {
  *out << c.name;
}

class BadConfigTest : public ::testing::TestWithParam<BadConfig> {};

// Each bad text must yield no configuration at all, not a partly read one. The field is compared
// in full, the message only by a fragment, so wording around the fragment may change freely.
TEST_P(BadConfigTest, IsRefusedNamingTheFileAndTheField) {
  ConfigError error;
  auto config = ServicesConfig::Parse(GetParam().text, "services.json", error);
  EXPECT_FALSE(config.has_value());
  EXPECT_EQ(error.file, "services.json");
  EXPECT_EQ(error.field, GetParam().field);
  EXPECT_NE(error.message.find(GetParam().message), std::string::npos) << error.ToString();
  // A reverse search limited to position 0 succeeds only at the very start, so this is a prefix
  // test: the printed error must begin with the file and then the field.
  EXPECT_EQ(error.ToString().rfind("services.json: " + std::string(GetParam().field), 0), 0u)
      << error.ToString();
}

// The rows go from broken syntax through wrong structure to single values out of range. Positions
// count from 1: in the second line of the first text, the stray comma is the 16th character. The
// large codes guard against silent narrowing: 4294967296 is 2^32 and would become 0 in 32 bits,
// and 18446744073709551615 would read as -1 in a signed 64-bit number. Misspelt fields are errors,
// since ignoring them would quietly leave the default in force.
INSTANTIATE_TEST_SUITE_P(
    Files, BadConfigTest,
    ::testing::Values(
        BadConfig{"not JSON", "{\n  \"firebase\": {,\n}", "line 2, column 16", "not JSON"},
        BadConfig{"empty", "", "line 1, column 1", "not JSON"},
        BadConfig{"a list", "[1, 2]", "", "expected an object of services, got array"},
        BadConfig{"unknown network", R"({"admob2": {}})", "admob2", "unknown service (known: "},
        BadConfig{"section not an object", R"({"firebase": 3})", "firebase",
                  "expected an object, got 3"},
        BadConfig{"misspelt field", R"({"firebase": {"dependencyStatu": "Available"}})",
                  "firebase.dependencyStatu", "unknown field (known here: "},
        BadConfig{"status not a name", R"({"firebase": {"dependencyStatus": "Fine"}})",
                  "firebase.dependencyStatus", "expected one of Available, UnavailableDisabled"},
        BadConfig{"status as a number", R"({"firebase": {"dependencyStatus": 0}})",
                  "firebase.dependencyStatus", "got 0"},
        BadConfig{"delay as text", R"({"firebase": {"dependencyCheckSeconds": "soon"}})",
                  "firebase.dependencyCheckSeconds", "expected a number from 0.0 to 3600.0"},
        BadConfig{"negative delay", R"({"firebase": {"dependencyCheckSeconds": -1}})",
                  "firebase.dependencyCheckSeconds", "got -1"},
        BadConfig{"switch as text", R"({"firebase": {"analyticsCollectionEnabled": "yes"}})",
                  "firebase.analyticsCollectionEnabled", "expected true or false"},
        BadConfig{"nested not an object", R"({"firebase": {"messaging": []}})",
                  "firebase.messaging", "expected an object, got []"},
        BadConfig{"token as a number", R"({"firebase": {"messaging": {"token": 7}}})",
                  "firebase.messaging.token", "expected a string, got 7"},
        BadConfig{"code with a fraction", R"({"solarEngine": {"initCode": 1.5}})",
                  "solarEngine.initCode", "expected a whole number from 0 to 2147483647"},
        BadConfig{"code past int", R"({"solarEngine": {"initCode": 4294967296}})",
                  "solarEngine.initCode", "got 4294967296"},
        BadConfig{"code past int64", R"({"solarEngine": {"initCode": 18446744073709551615}})",
                  "solarEngine.initCode", "got 18446744073709551615"},
        BadConfig{"key too long", kLongKey.c_str(), "solarEngine.appKey",
                  "expected at most 256 characters"},
        BadConfig{"misspelt nested field", R"({"solarEngine": {"attribution": {"chanel": "x"}}})",
                  "solarEngine.attribution.chanel", "unknown field"},
        BadConfig{"probe not http", R"({"connectivity": {"probeUrl": "ftp://example.com/"}})",
                  "connectivity.probeUrl", "is not an http or https address"},
        BadConfig{"probe a file", R"({"connectivity": {"probeUrl": "file:///etc/passwd"}})",
                  "connectivity.probeUrl", "is not an http or https address"},
        BadConfig{"probe without host", R"({"connectivity": {"probeUrl": "https:///x"}})",
                  "connectivity.probeUrl", "names no host"},
        BadConfig{"probe with a space", R"({"connectivity": {"probeUrl": "https://a.example/ x"}})",
                  "connectivity.probeUrl", "spaces or control characters"},
        BadConfig{"internet mode", R"({"connectivity": {"internet": "maybe"}})",
                  "connectivity.internet", "expected one of auto, host, yes, no"},
        BadConfig{"timeout zero", R"({"connectivity": {"timeoutSeconds": 0}})",
                  "connectivity.timeoutSeconds", "expected a number from 0.1 to 120.0"}),
    engine::testing::NameField());

// Covers both kinds of absence at once: the firebase section gives one field and omits the others,
// and the connectivity section is missing altogether. The given value of 2 must survive beside the
// defaults.
TEST(ServicesConfig, AnAbsentSectionOrFieldKeepsTheDocumentedDefaults) {
  ConfigError error;
  auto config = ServicesConfig::Parse(R"({"firebase": {"dependencyCheckSeconds": 2}})",
                                      "services.json", error);
  ASSERT_TRUE(config) << error.ToString();
  const auto firebase = config->Read("firebase", &sdk::firebase::ReadFirebaseSettings);
  EXPECT_EQ(firebase.dependencyCheckSeconds, 2);
  EXPECT_EQ(firebase.dependencyStatus, sdk::firebase::DependencyStatus::Available);
  // Compared with a fresh settings struct rather than a number, so changing the default does not
  // break this test.
  EXPECT_EQ(firebase.tokenAfterSeconds, sdk::firebase::FirebaseSettings{}.tokenAfterSeconds);
  const auto network = config->Read("connectivity", &sdk::network::ReadInternetSettings);
  EXPECT_EQ(network.probeUrl, sdk::network::InternetSettings{}.probeUrl);
}

// The committed file documents the defaults: it holds every field, each with its built-in value.
TEST(ServicesConfig, TheCommittedFileHoldsTheBuiltInDefaults) {
  // The variable names the source folder; without it the path is relative to the working
  // directory, so the test then has to be started from the source root.
  const char* src = std::getenv("ORCHARD_SOURCE_DIR");
  ConfigError error;
  auto config =
      ServicesConfig::Load(std::string(src ? src : ".") + "/assets/config/services.json", error);
  ASSERT_TRUE(config) << error.ToString();
  const auto f = config->Read("firebase", &sdk::firebase::ReadFirebaseSettings);
  // A default-constructed struct holds the built-in values. Changing a default in the code
  // therefore means changing the committed file too, or the comparisons below fail.
  const sdk::firebase::FirebaseSettings fd;
  EXPECT_EQ(f.dependencyStatus, fd.dependencyStatus);
  EXPECT_EQ(f.dependencyCheckSeconds, fd.dependencyCheckSeconds);
  EXPECT_EQ(f.analyticsCollectionEnabled, fd.analyticsCollectionEnabled);
  EXPECT_EQ(f.messagingToken, fd.messagingToken);
  EXPECT_EQ(f.tokenAfterSeconds, fd.tokenAfterSeconds);
  const auto s = config->Read("solarEngine", &sdk::solarengine::ReadSolarEngineSettings);
  const sdk::solarengine::SolarEngineSettings sd;
  EXPECT_EQ(s.appKey, sd.appKey);
  EXPECT_EQ(s.initCode, sd.initCode);
  EXPECT_EQ(s.initSeconds, sd.initSeconds);
  EXPECT_EQ(s.attributionErrorCode, sd.attributionErrorCode);
  EXPECT_EQ(s.attributionChannel, sd.attributionChannel);
  EXPECT_EQ(s.attributionSeconds, sd.attributionSeconds);
  const auto n = config->Read("connectivity", &sdk::network::ReadInternetSettings);
  const sdk::network::InternetSettings nd;
  EXPECT_EQ(n.probeUrl, nd.probeUrl);
  EXPECT_EQ(n.timeoutSeconds, nd.timeoutSeconds);
  EXPECT_EQ(n.mode, nd.mode);
  EXPECT_EQ(n.simulatedLatencySeconds, nd.simulatedLatencySeconds);
  // Equal values cannot show that a section is present, because a missing one also reads as its
  // defaults. This loop demands that the file really contains all three.
  for (const char* section : {"firebase", "solarEngine", "connectivity"}) {
    EXPECT_NE(config->Section(section), nullptr) << section << " is documented in the file";
  }
}

// Three ways a path can fail before any text is parsed: nothing there, a folder instead of a file,
// and a file over the size limit. The same error object is reused, so each failed load has to
// replace what the previous one left.
TEST(ServicesConfig, AMissingOrOversizedFileIsAnErrorNamingIt) {
  engine::testing::TempFolder temp;
  ConfigError error;
  EXPECT_FALSE(ServicesConfig::Load(temp / "none.json", error));
  // No field is involved when the file itself is the trouble, so the printed form goes straight
  // from the path to the message.
  EXPECT_EQ(error.ToString(), (temp / "none.json").string() + ": no such file");
  EXPECT_FALSE(ServicesConfig::Load(temp.path(), error));
  EXPECT_EQ(error.message, "not a regular file");
  {
    // The block closes the stream, which puts all the bytes on disk before Load() looks at the
    // file.
    std::ofstream big(temp / "big.json");
    // One byte over the limit, the smallest size that must be refused. Blanks alone are not JSON
    // either, so the "larger than" message shows that the size is judged before the content.
    big << std::string(ServicesConfig::kMaxFileBytes + 1, ' ');
  }
  EXPECT_FALSE(ServicesConfig::Load(temp / "big.json", error));
  EXPECT_NE(error.message.find("larger than"), std::string::npos);
}

}  // namespace
