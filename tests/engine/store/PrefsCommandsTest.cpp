// The automation protocol's store commands: their JSON objects and their errors.
#include <gtest/gtest.h>

#include <cctype>

#include <nlohmann/json.hpp>

#include "engine/store/PrefsCommands.h"
#include "tests/support/CaseName.h"

namespace engine {
namespace {

using nlohmann::json;

// Runs the three store commands as direct function calls on an in-memory Prefs and checks the JSON
// and error text they give back. Commands expected to succeed go through Get, Set and Delete,
// which all pass their result to Ok; commands expected to fail are called directly, because Ok
// would report their error. Both parameterised suites derive from this fixture, so each table row
// starts with a fresh store and an empty error.
class PrefsCommandsTest : public ::testing::Test {
 protected:
  json Get(std::string_view rest) { return Ok(PrefsGetCommand(prefs, rest, error)); }
  json Set(std::string_view rest) { return Ok(PrefsSetCommand(prefs, rest, error)); }
  json Delete(std::string_view rest) { return Ok(PrefsDeleteCommand(prefs, rest, error)); }
  // The command runs while the argument is evaluated, so error is already filled in when this body
  // checks it. The check is non-fatal and nothing here clears error between calls.
  json Ok(json result) {
    EXPECT_TRUE(error.empty()) << error;
    return result;
  }
  Prefs prefs{PrefsSettings{.inMemory = true}};
  std::string error;
};

TEST_F(PrefsCommandsTest, GetPrintsKeyTypeAndValue) {
  prefs.SetInt("cash", 250);
  prefs.SetFloat("volume", 0.1f);
  prefs.SetString("PrivacyPolicy", "Agree");
  EXPECT_EQ(Get("cash"), json::parse(R"({"key":"cash","type":"int","value":250})"));
  // Compared as text because a parsed comparison would hide the formatting: 0.1f widened to double
  // would print as 0.10000000149011612. The library's default object sorts its keys, which fixes
  // their order in the text.
  EXPECT_EQ(Get("volume").dump(), R"({"key":"volume","type":"float","value":0.1})")
      << "floats print as their shortest decimal";
  EXPECT_EQ(Get("PrivacyPolicy  "),
            json::parse(R"({"key":"PrivacyPolicy","type":"string","value":"Agree"})"));
  // An absent key is an answer with null type and value, not an error; Ok still demands an empty
  // error.
  EXPECT_EQ(Get("missing"), json::parse(R"({"key":"missing","type":null,"value":null})"));
}

// rest is what follows the command name, while key is the bare key expected after any quotes and
// escapes are decoded.
struct SetCase {
  const char* name;
  const char* rest;
  const char* key;
  json type;
  json value;
};

class PrefsSetCommandTest : public PrefsCommandsTest,
                            public ::testing::WithParamInterface<SetCase> {};

TEST_P(PrefsSetCommandTest, StoresAndAnswersWithTheStoredObject) {
  const SetCase& c = GetParam();
  json line = Set(c.rest);
  EXPECT_EQ(line["key"], c.key);
  EXPECT_EQ(line["type"], c.type);
  EXPECT_EQ(line["value"], c.value);
  // dump() quotes and escapes the key, so one holding a space or a tab still parses as a single
  // KEY.
  EXPECT_EQ(Get(json(c.key).dump()), line) << "read back as set";
}

// One space ends the word "string" and all after it is the value, so two spaces store one leading
// space and no text stores "". JSON numbers compare by value, 3 equal to 3.0, so only the type
// field tells an int from a whole float.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrefsSetCommandTest,
    ::testing::Values(SetCase{"intValue", "cash int 100", "cash", "int", 100},
                      SetCase{"smallestInt", "cash int -2147483648", "cash", "int", -2147483648LL},
                      SetCase{"floatValue", "speed float 1.25", "speed", "float", 1.25},
                      SetCase{"wholeFloat", "speed float 3", "speed", "float", 3.0},
                      SetCase{"stringKeepsTrailingSpaces", "name string Apple Jam  ", "name",
                              "string", "Apple Jam  "},
                      SetCase{"stringKeepsInnerLeadingSpace", "name string  two spaces", "name",
                              "string", " two spaces"},
                      SetCase{"emptyString", "name string", "name", "string", ""},
                      SetCase{"stringWithQuotes", "quote string it's \"fine\"", "quote", "string",
                              "it's \"fine\""},
                      SetCase{"quotedKeyWithSpace", R"("a key" int 1)", "a key", "int", 1},
                      SetCase{"quotedKeyWithEscape", R"("tab\tkey" string x)", "tab\tkey", "string",
                              "x"}),
    engine::testing::NameField());

// error is a fragment to find in the message, not the full text.
struct BadCase {
  const char* name;
  const char* command;
  const char* rest;
  const char* error;
};

class PrefsBadCommandTest : public PrefsCommandsTest,
                            public ::testing::WithParamInterface<BadCase> {};

TEST_P(PrefsBadCommandTest, RefusesWithAClearErrorAndChangesNothing) {
  const BadCase& c = GetParam();
  // Seeded so that a refused set or delete that still touched "cash" would show as something other
  // than 5.
  prefs.SetInt("cash", 5);
  std::string command = c.command;
  json result = command == "prefs"       ? PrefsGetCommand(prefs, c.rest, error)
                : command == "prefs-set" ? PrefsSetCommand(prefs, c.rest, error)
                                         : PrefsDeleteCommand(prefs, c.rest, error);
  EXPECT_TRUE(result.is_null());
  // rfind from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(error.rfind(command + ": ", 0), 0u) << error;
  EXPECT_NE(error.find(c.error), std::string::npos) << error;
  EXPECT_NE(error.find("usage: " + command), std::string::npos) << error;
  EXPECT_EQ(prefs.GetInt("cash"), 5);
}

// 2147483648 is one past the largest 32-bit int, and 1e99 would fit a double but not a float. In
// the unclosed case the quote opens before cash and never ends, so no TYPE can be split off.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrefsBadCommandTest,
    ::testing::Values(
        BadCase{"setWithoutKey", "prefs-set", "", "missing KEY"},
        BadCase{"setWithoutType", "prefs-set", "cash", "missing TYPE"},
        BadCase{"setUnknownType", "prefs-set", "cash bool 1",
                "TYPE must be int, float or string, not 'bool'"},
        BadCase{"setWithoutValue", "prefs-set", "cash int", "expected exactly one int VALUE"},
        BadCase{"setTwoValues", "prefs-set", "cash int 1 2", "expected exactly one int VALUE"},
        BadCase{"setIntWithTrailingText", "prefs-set", "cash int 12abc", "'12abc' is not an int"},
        BadCase{"setIntTooLarge", "prefs-set", "cash int 2147483648", "'2147483648' is not an int"},
        BadCase{"setIntWithFraction", "prefs-set", "cash int 1.5", "'1.5' is not an int"},
        BadCase{"setFloatNan", "prefs-set", "cash float nan", "'nan' is not a finite float"},
        BadCase{"setFloatInfinite", "prefs-set", "cash float inf", "'inf' is not a finite float"},
        BadCase{"setFloatOutOfRange", "prefs-set", "cash float 1e99",
                "'1e99' is not a finite float"},
        BadCase{"setUnclosedQuote", "prefs-set", R"("cash int 1)", "no closing quote"},
        BadCase{"setBadEscapeInKey", "prefs-set", R"("ca\qsh" int 1)", "not a valid JSON string"},
        BadCase{"setNoSpaceAfterQuotedKey", "prefs-set", R"("cash"int 1)",
                "right after the quoted KEY"},
        BadCase{"getWithoutKey", "prefs", "", "missing KEY"},
        BadCase{"getTrailingText", "prefs", "cash extra", "unexpected text after KEY"},
        BadCase{"deleteWithoutKey", "prefs-delete", "", "missing KEY"},
        BadCase{"deleteTrailingText", "prefs-delete", "cash extra", "unexpected text after KEY"}),
    engine::testing::NameField());

TEST_F(PrefsCommandsTest, DeleteRemovesTheKeyAndAnswersWithAnAbsentObject) {
  prefs.SetInt("cash", 5);
  EXPECT_EQ(Delete("cash"), json::parse(R"({"key":"cash","type":null,"value":null})"));
  EXPECT_FALSE(prefs.HasKey("cash"));
}

// dump() throws on invalid UTF-8 by default, so the commands must hand back text that is already
// valid. Here 0xff can never occur in UTF-8, and 0xc3 needs a continuation byte that 0x28 is not.
TEST_F(PrefsCommandsTest, BytesThatAreNotUtf8NeverBreakTheOutput) {
  prefs.SetString("bad\xff", std::string("\xc3\x28", 2));
  EXPECT_NO_THROW(Get("bad\xff").dump());
  // An int error quotes the refused text, which is how the bad byte could get into the message.
  json none = PrefsSetCommand(prefs, "k int \xff", error);
  EXPECT_TRUE(none.is_null());
  EXPECT_NO_THROW(json(error).dump()) << "the error is printed as JSON too";
}

}  // namespace
}  // namespace engine
